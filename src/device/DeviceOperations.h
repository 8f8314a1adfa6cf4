#pragma once

#include "device/AnswerKind.h"
#include "device/DownloadRequest.h"
#include "device/DownloadResult.h"
#include "device/ProgramRequest.h"
#include "device/ProgramResult.h"
#include "device/TransferContext.h"

namespace diurna {

// Program and Download on a connected monitor, by the family that answered the handshake.
ProgramResult programMonitor(TransferContext& context, AnswerKind family,
                             const ProgramRequest& request);
DownloadResult downloadMonitor(TransferContext& context, AnswerKind family,
                               const DownloadRequest& request);

} // namespace diurna
