#pragma once

#include <cstddef>

namespace diurna {

// Where a hex-family monitor keeps what. Memory "N" has pages 0..252; byte b of it is page
// b / 16, offset b % 16.
inline constexpr int kHexPageSize = 16;
inline constexpr int kHexMemoryPages = 253;
inline constexpr int kHexLastPage = kHexMemoryPages - 1;

// Memory "S", page 0: the clock.
inline constexpr int kHexClockPage = 0;
// Memory "N": the examination header on pages 4..8 (settings on 6, examination key on 8), the
// item counts on 32, the items from 33 on.
inline constexpr int kHexFirstHeaderPage = 4;
inline constexpr int kHexSettingsPage = 6;
inline constexpr int kHexExamKeyPage = 8;
inline constexpr int kHexLastHeaderPage = 8;
inline constexpr int kHexCountsPage = 32;
inline constexpr int kHexFirstItemPage = 33;
// A bulk read starts here.
inline constexpr int kHexFirstReadPage = 3;

// An item is 7 bytes. The forward part (the plan, filled by the monitor) runs upward from page
// 33; the backward part (the monitor's own records) runs downward from just below byte 4035.
inline constexpr int kHexItemSize = 7;
inline constexpr int kHexForwardStart = kHexFirstItemPage * kHexPageSize;
inline constexpr int kHexBackwardEnd = kHexLastPage * kHexPageSize + 3;
// Both parts together fit the memory up to this many items.
inline constexpr int kHexMaxItems = 501;
// A programming sends at most this many items.
inline constexpr int kHexMaxPlanItems = 480;

// Byte of forward item i (from 0) and of backward item k (from 1).
constexpr size_t hexForwardItemAt(int index) {
    return static_cast<size_t>(kHexForwardStart + kHexItemSize * index);
}
constexpr size_t hexBackwardItemAt(int k) {
    return static_cast<size_t>(kHexBackwardEnd - kHexItemSize * k);
}

// The page that holds the last of `forwardCount` items; 32 when there are none.
int hexLastForwardPage(int forwardCount);
// The first page of `backwardCount` items, not below the forward part's last page.
int hexFirstBackwardPage(int backwardCount, int lastForwardPage);

} // namespace diurna
