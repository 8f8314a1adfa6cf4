#pragma once

#include "device/block/BlockFrame.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace diurna {

// A block-family monitor's memory as read: blocks 0 and 1 of memory "R" and memory "F" (block b
// at byte 16·b; blocks that were not read are zero). Dumped as R0, R1, then F.
struct BlockMemoryImage {
    BlockData status{};
    BlockData device{};
    std::vector<uint8_t> flash;

    std::vector<uint8_t> dump() const;
    // Nothing when the dump is shorter than the two "R" blocks.
    static std::optional<BlockMemoryImage> fromDump(std::span<const uint8_t> bytes);
};

} // namespace diurna
