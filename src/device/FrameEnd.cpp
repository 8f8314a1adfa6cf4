#include "device/FrameEnd.h"

#include "device/LinkTimeouts.h"

namespace diurna {

bool lineQuietAfterFrame(TransferContext& context) {
    LinkTimeouts brief;
    brief.interByteMs = kFrameEndMs;
    brief.readPerByteMs = 0;
    brief.readConstantMs = kFrameEndMs;
    context.link.setTimeouts(brief);
    uint8_t byte = 0;
    const bool quiet = !context.receiveByte(byte);
    // Back to what the connection set.
    context.link.setTimeouts(LinkTimeouts{});
    return quiet;
}

} // namespace diurna
