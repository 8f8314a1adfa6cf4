#include "device/records/Bcd.h"

namespace diurna {

uint8_t toBcd(int value) {
    if (value >= 0 && value < 100)
        return static_cast<uint8_t>(((value / 10) << 4) | (value % 10));
    return static_cast<uint8_t>(value);
}

int fromBcd(uint8_t byte) {
    const int high = byte >> 4;
    const int low = byte & 0x0F;
    if (high >= 10 || low > 9)
        return byte;
    return high * 10 + low;
}

} // namespace diurna
