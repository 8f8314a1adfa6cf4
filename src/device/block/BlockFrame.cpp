#include "device/block/BlockFrame.h"

namespace diurna {

BlockCommand blockCommand(char command, BlockMemory memory, uint16_t block) {
    return {static_cast<uint8_t>(command), static_cast<uint8_t>(memory),
            static_cast<uint8_t>(block >> 8), static_cast<uint8_t>(block)};
}

uint8_t blockChecksum(const BlockCommand& command, const BlockData& data) {
    unsigned sum = 0;
    for (uint8_t byte : command)
        sum += byte;
    for (uint8_t byte : data)
        sum += byte;
    return static_cast<uint8_t>(sum);
}

} // namespace diurna
