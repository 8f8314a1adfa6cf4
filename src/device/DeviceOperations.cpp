#include "device/DeviceOperations.h"

#include "device/block/BlockDownload.h"
#include "device/block/BlockProgram.h"
#include "device/hex/HexDownload.h"
#include "device/hex/HexProgram.h"

namespace diurna {

ProgramResult programMonitor(TransferContext& context, AnswerKind family,
                             const ProgramRequest& request) {
    if (family == AnswerKind::Hex)
        return programHexMonitor(context, request);
    return programBlockMonitor(context, request);
}

DownloadResult downloadMonitor(TransferContext& context, AnswerKind family,
                               const DownloadRequest& request) {
    if (family == AnswerKind::Hex)
        return downloadHexMonitor(context, request);
    return downloadBlockMonitor(context);
}

} // namespace diurna
