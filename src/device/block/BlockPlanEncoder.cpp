#include "device/block/BlockPlanEncoder.h"

#include "device/block/BlockHeaderImage.h"

#include <algorithm>
#include <cstdint>
#include <optional>

namespace diurna {
namespace {

// Blocks kept free at the end of memory "F".
constexpr int kReservedBlocks = 5;
constexpr uint8_t kYearWrappedBit = 0x40;

using Entry = std::array<uint8_t, kEntrySize>;

bool sameMonth(const DeviceDateTime& a, const DeviceDateTime& b) {
    return a.year == b.year && a.month == b.month;
}

Entry timeEntry(const DeviceDateTime& t) {
    const int value = t.day * 2048 + t.hour * 64 + t.minute;
    return {static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value), 0, 0, 0};
}

} // namespace

BlockPlanArea encodeBlockPlan(std::span<const MinuteStamp> stamps, int blockCount) {
    const auto firstZero = std::find(stamps.begin(), stamps.end(), MinuteStamp{0});
    const size_t count = std::min<size_t>(
        kMaxBlockPlanStamps, static_cast<size_t>(std::distance(stamps.begin(), firstZero)));
    std::vector<DeviceDateTime> times(count);
    std::transform(stamps.begin(), stamps.begin() + static_cast<std::ptrdiff_t>(count),
                   times.begin(), splitStamp);

    BlockPlanArea area;
    int block = BlockHeaderImage::kFirstPlanBlock;
    int slot = 0;
    BlockData buffer{};
    std::optional<int> previousMarkerYearBits;
    size_t markedRunStart = SIZE_MAX;

    auto put = [&](const Entry& entry) {
        std::copy(entry.begin(), entry.end(), buffer.begin() + entryOffset(slot));
        if (++slot == kEntriesPerBlock) {
            area.blocks.push_back(buffer);
            buffer = {};
            slot = 0;
            ++block;
        }
    };

    for (size_t i = 0; i < count && block + kReservedBlocks < blockCount;) {
        const bool runStarts = i == 0 || !sameMonth(times[i], times[i - 1]);
        if (runStarts && markedRunStart != i) {
            size_t runLength = 1;
            while (i + runLength < count && sameMonth(times[i + runLength], times[i]))
                ++runLength;
            // Counted from the start of this block: the entries before the marker, the marker
            // and the run; the marker points where the run ends.
            const size_t entries = static_cast<size_t>(slot) + runLength + 1;
            const int endBlock = block + static_cast<int>(entries / kEntriesPerBlock);
            const int yearBits = times[i].year & 3;
            uint8_t monthByte = static_cast<uint8_t>(times[i].month | (yearBits << 4));
            if (previousMarkerYearBits && yearBits < *previousMarkerYearBits)
                monthByte |= kYearWrappedBit;
            previousMarkerYearBits = yearBits;
            markedRunStart = i;
            put({static_cast<uint8_t>(endBlock >> 8), static_cast<uint8_t>(endBlock), 0, monthByte,
                 static_cast<uint8_t>(entryOffset(static_cast<int>(entries % kEntriesPerBlock)))});
            continue;
        }
        put(timeEntry(times[i]));
        ++i;
    }
    area.blocks.push_back(buffer);
    area.endPointer = static_cast<uint16_t>(block + 1);
    return area;
}

} // namespace diurna
