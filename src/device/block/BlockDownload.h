#pragma once

#include "device/DownloadResult.h"
#include "device/TransferContext.h"

namespace diurna {

// Reads a block-family monitor: memory "R", the header, and every block from the plan's start
// to the end of memory "F", then decodes them. The gauge runs over N + 2 steps.
DownloadResult downloadBlockMonitor(TransferContext& context);

} // namespace diurna
