#include "device/hex/HexMemoryImage.h"

#include <algorithm>

namespace diurna {

HexPage HexMemoryImage::page(int page) const {
    HexPage data{};
    std::copy_n(memory.begin() + page * kHexPageSize, kHexPageSize, data.begin());
    return data;
}

void HexMemoryImage::setPage(int page, const HexPage& data) {
    std::copy(data.begin(), data.end(), memory.begin() + page * kHexPageSize);
}

std::vector<uint8_t> HexMemoryImage::dump() const {
    std::vector<uint8_t> bytes(clock.begin(), clock.end());
    bytes.insert(bytes.end(), memory.begin(), memory.end());
    return bytes;
}

std::optional<HexMemoryImage> HexMemoryImage::fromDump(std::span<const uint8_t> bytes) {
    if (bytes.size() < kHexPageSize)
        return std::nullopt;
    HexMemoryImage image;
    std::copy_n(bytes.begin(), kHexPageSize, image.clock.begin());
    const auto rest = bytes.subspan(kHexPageSize);
    std::copy_n(rest.begin(), std::min(rest.size(), image.memory.size()), image.memory.begin());
    return image;
}

} // namespace diurna
