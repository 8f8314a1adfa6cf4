#pragma once

#include "device/block/BlockFrame.h"
#include "device/records/MinuteStamp.h"

#include <span>
#include <vector>

namespace diurna {

// The plan area of memory "F" as programmed: blocks from 25 on, each a tag byte (0) and three
// five-byte entries. A month marker opens every run of stamps of one month; a time entry
// carries day, hour and minute.
struct BlockPlanArea {
    // Block 25 first; the last block may be partly filled or empty.
    std::vector<BlockData> blocks;
    // The block after the last plan block.
    uint16_t endPointer = 0;
};

inline constexpr size_t kMaxBlockPlanStamps = 600;
inline constexpr int kEntriesPerBlock = 3;
inline constexpr int kEntrySize = 5;

// Byte offset of entry `slot` (0..2) within its block.
constexpr size_t entryOffset(int slot) {
    return 1 + static_cast<size_t>(slot) * kEntrySize;
}

// `stamps` ascending; they end at the first 0, after 600 at most, or where the memory of
// `blockCount` blocks is full (five blocks are kept free at its end).
BlockPlanArea encodeBlockPlan(std::span<const MinuteStamp> stamps, int blockCount);

} // namespace diurna
