// A whole block-family download from the simulator's monitor whose memory "F" is the fuzzer's
// bytes, its answers damaged as the fuzzer's first bytes say (see AnswerDamage). The first byte
// is how many bytes of damage script follow (times three). Whatever comes, the download ends
// with at most 744 records, and none unless it succeeded.

#include "AnswerDamage.h"
#include "MonitorOnFakeLink.h"
#include "device/CancelFlag.h"
#include "device/LinkEvents.h"
#include "device/TransferContext.h"
#include "device/block/BlockDownload.h"

#include <algorithm>
#include <cstdlib>

using namespace diurna;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1)
        return 0;
    const size_t scriptSize = std::min<size_t>(size - 1, size_t(data[0]) * 3);
    const std::span<const uint8_t> script(data + 1, scriptSize);
    const std::span<const uint8_t> memory(data + 1 + scriptSize, size - 1 - scriptSize);

    sim::BlockFaults faults;
    faults.line.damage = fuzz::AnswerDamage(script);
    const int blocks = std::clamp(int(memory.size() / 16) + 1, 30, 400);
    test::MonitorOnFakeLink monitor(blocks, faults);
    std::copy_n(memory.begin(), std::min(memory.size(), monitor.state.flash.size()),
                monitor.state.flash.begin());

    CancelFlag cancel;
    LinkEvents events;
    TransferContext context{monitor.link, monitor.clock, cancel, events};
    const DownloadResult result = downloadBlockMonitor(context);
    if (result.records.size() > 744 ||
        (result.outcome != DeviceOutcome::Done && !result.records.empty()))
        std::abort();
    return 0;
}
