#include "device/records/ShortString.h"

#include <algorithm>

namespace diurna {

void putShortString(std::span<uint8_t> field, const QByteArray& text) {
    std::fill(field.begin(), field.end(), uint8_t{0});
    if (field.empty())
        return;
    const size_t length = std::min(field.size() - 1, static_cast<size_t>(text.size()));
    field[0] = static_cast<uint8_t>(length);
    std::copy_n(reinterpret_cast<const uint8_t*>(text.constData()), length, field.begin() + 1);
}

QByteArray getShortString(std::span<const uint8_t> field) {
    if (field.empty())
        return {};
    const size_t length = std::min<size_t>(field[0], field.size() - 1);
    return QByteArray(reinterpret_cast<const char*>(field.data() + 1),
                      static_cast<qsizetype>(length));
}

} // namespace diurna
