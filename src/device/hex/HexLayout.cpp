#include "device/hex/HexLayout.h"

#include <algorithm>
#include <cstdint>

namespace diurna {

int hexLastForwardPage(int forwardCount) {
    const int bytes = kHexItemSize * forwardCount;
    const int page = kHexFirstItemPage + bytes / kHexPageSize;
    return bytes % kHexPageSize == 0 ? page - 1 : page;
}

int hexFirstBackwardPage(int backwardCount, int lastForwardPage) {
    // The monitor counts this page in one byte.
    const int first =
        static_cast<uint8_t>(kHexLastPage - 1 - kHexItemSize * backwardCount / kHexPageSize);
    return std::max(first, lastForwardPage);
}

} // namespace diurna
