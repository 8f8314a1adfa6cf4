// The hex family's decoder on arbitrary memories (the clock page, then memory "N"), and the
// reader of its page answers on every 38-byte window of the input.

#include "device/hex/HexFrame.h"
#include "device/hex/HexMemoryDecoder.h"

#include <cstdint>
#include <cstdlib>

using namespace diurna;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> bytes(data, size);
    for (size_t at = 0; at + kHexFrameLength <= size && at < 4 * kHexFrameLength; ++at)
        (void)parseHexAnswer(bytes.subspan(at).first<kHexFrameLength>());
    const auto image = HexMemoryImage::fromDump(bytes);
    if (!image)
        return 0;
    const DecodedHexMemory decoded = decodeHexMemory(*image);
    if (decoded.records.size() > 744)
        std::abort();
    return 0;
}
