// The block family's decoder on arbitrary memories: a dump of blocks R0, R1 and memory "F" as a
// monitor might hand it over, whatever its pointers say.

#include "device/block/BlockMemoryDecoder.h"

#include <cstdint>
#include <cstdlib>

using namespace diurna;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto image = BlockMemoryImage::fromDump(std::span<const uint8_t>(data, size));
    if (!image)
        return 0;
    const DecodedBlockMemory decoded = decodeBlockMemory(*image);
    if (decoded.records.size() > 744)
        std::abort();
    return 0;
}
