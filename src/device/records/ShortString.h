#pragma once

#include <QByteArray>
#include <cstdint>
#include <span>

namespace diurna {

// Length-prefixed strings of the device records: one length byte, then at most `field.size() - 1`
// characters; the rest of the field is zero.
void putShortString(std::span<uint8_t> field, const QByteArray& text);
// A length byte larger than the field is cut to the field.
QByteArray getShortString(std::span<const uint8_t> field);

} // namespace diurna
