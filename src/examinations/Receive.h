#pragma once

#include "device/MonitorTarget.h"
#include "device/TransferResult.h"
#include "examinations/DownloadStore.h"
#include "examinations/TransferRunner.h"

#include <QDateTime>
#include <functional>
#include <optional>

namespace diurna {

class TDMVesp;

// How a Receive ended: the transfer, and what was stored once it succeeded.
struct Received {
    TransferResult transfer;
    std::optional<StoredDownload> stored; // only after a successful transfer

    bool transferred() const { return transfer.succeeded() && transfer.family.has_value(); }
};

// The Receive: downloads the monitor through `transfer` and, only when the transfer succeeded
// (not cancelled, not refused as an interrupted programming, the monitor answering to the end),
// stores what it holds (storeDownload) with `now()` read after the transfer. A download only
// reads the monitor, so a transfer cancelled after the monitor had sent everything stores
// nothing and loses nothing: the monitor still holds it for the next Receive. Database errors
// throw.
Received receiveExamination(TDMVesp& db, const DownloadFor& forWhom, const MonitorTarget& target,
                            const TransferRunner& transfer, const std::function<QDateTime()>& now);

} // namespace diurna
