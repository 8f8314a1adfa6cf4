#pragma once

#include "device/TransferRequest.h"
#include "device/TransferResult.h"

#include <functional>

namespace diurna {

// Runs one transfer: the transfer window, or the transfer runner on the command line.
using TransferRunner = std::function<TransferResult(const TransferRequest&)>;

} // namespace diurna
