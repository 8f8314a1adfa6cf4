#pragma once

#include "device/hex/HexFrame.h"
#include "device/hex/HexLayout.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace diurna {

// A hex-family monitor's memory as read: the clock page of memory "S" and memory "N" (page p
// at byte 16·p; pages that were not read are zero). Dumped as the clock page, then memory "N".
struct HexMemoryImage {
    HexPage clock{};
    std::vector<uint8_t> memory = std::vector<uint8_t>(kHexMemoryPages * kHexPageSize, 0);

    HexPage page(int page) const;
    void setPage(int page, const HexPage& data);

    std::vector<uint8_t> dump() const;
    // Nothing when the dump is shorter than the clock page; a short memory is filled with zeros,
    // a long one cut.
    static std::optional<HexMemoryImage> fromDump(std::span<const uint8_t> bytes);
};

} // namespace diurna
