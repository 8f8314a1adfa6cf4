#pragma once

#include "device/DownloadRequest.h"
#include "device/MonitorTarget.h"
#include "device/ProgramRequest.h"

namespace diurna {

// The two kinds of transfer, numbered as the transfer window's modes.
enum class TransferMode : int { Program = 1, Download = 2 };

// One whole transfer: where to find the monitor, and what to do with it.
struct TransferRequest {
    TransferMode mode = TransferMode::Download;
    MonitorTarget target = MonitorTarget::configured();
    ProgramRequest program;   // mode Program
    DownloadRequest download; // mode Download

    static TransferRequest programming(ProgramRequest request,
                                       MonitorTarget where = MonitorTarget::configured()) {
        return {TransferMode::Program, std::move(where), std::move(request), {}};
    }
    static TransferRequest downloading(DownloadRequest request = {},
                                       MonitorTarget where = MonitorTarget::configured()) {
        return {TransferMode::Download, std::move(where), {}, std::move(request)};
    }
};

} // namespace diurna
