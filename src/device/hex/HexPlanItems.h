#pragma once

#include "device/hex/HexFrame.h"
#include "device/records/MinuteStamp.h"

#include <span>
#include <vector>

namespace diurna {

// The forward part as a programming writes it: the planned times as items packed from page 33
// on, an item running over page ends.
struct HexPlanItems {
    // Page 33 first; the last one partly filled.
    std::vector<HexPage> pages;
    int count = 0;
    // The page holding the last item (32 when there is none).
    int lastPage = 0;
};

// `stamps` ascending; they end at the first 0, after 480 at most.
HexPlanItems encodeHexPlanItems(std::span<const MinuteStamp> stamps);

} // namespace diurna
