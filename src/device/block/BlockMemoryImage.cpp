#include "device/block/BlockMemoryImage.h"

#include <algorithm>

namespace diurna {

std::vector<uint8_t> BlockMemoryImage::dump() const {
    std::vector<uint8_t> bytes(status.begin(), status.end());
    bytes.insert(bytes.end(), device.begin(), device.end());
    bytes.insert(bytes.end(), flash.begin(), flash.end());
    return bytes;
}

std::optional<BlockMemoryImage> BlockMemoryImage::fromDump(std::span<const uint8_t> bytes) {
    if (bytes.size() < 32)
        return std::nullopt;
    BlockMemoryImage image;
    std::copy_n(bytes.begin(), 16, image.status.begin());
    std::copy_n(bytes.begin() + 16, 16, image.device.begin());
    image.flash.assign(bytes.begin() + 32, bytes.end());
    return image;
}

} // namespace diurna
