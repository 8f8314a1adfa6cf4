#pragma once

#include "frame/Expected.h"

#include <QByteArray>
#include <QString>
#include <cstdint>

namespace diurna {

// Every byte combined with `key` by exclusive-or; applying it twice gives the input back.
QByteArray xorBytes(QByteArray bytes, std::uint8_t key);

// Writes `target` as `source` with every byte combined with `key` (created or replaced whole).
Outcome scrambleFile(const QString& source, const QString& target, std::uint8_t key);

} // namespace diurna
