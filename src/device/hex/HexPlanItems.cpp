#include "device/hex/HexPlanItems.h"

#include "device/hex/HexItem.h"
#include "device/hex/HexLayout.h"

#include <algorithm>

namespace diurna {

HexPlanItems encodeHexPlanItems(std::span<const MinuteStamp> stamps) {
    const auto end = std::find(stamps.begin(), stamps.end(), MinuteStamp{0});
    const int count = static_cast<int>(
        std::min<std::ptrdiff_t>(kHexMaxPlanItems, std::distance(stamps.begin(), end)));
    HexPlanItems items;
    items.count = count;
    items.lastPage = hexLastForwardPage(count);
    items.pages.resize(static_cast<size_t>(items.lastPage - kHexFirstItemPage + 1));
    for (int i = 0; i < count; ++i) {
        const HexItemBytes item = hexPlanItem(stamps[static_cast<size_t>(i)]);
        for (size_t b = 0; b < item.size(); ++b) {
            const size_t at = static_cast<size_t>(kHexItemSize * i) + b;
            items.pages[at / kHexPageSize][at % kHexPageSize] = item[b];
        }
    }
    return items;
}

} // namespace diurna
