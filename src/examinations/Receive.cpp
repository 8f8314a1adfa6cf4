/*
 * Downloads the monitor through the runner, then stores the download only when transferred()
 * holds, which also guarantees that the family it dereferences is present.
 */
#include "examinations/Receive.h"

namespace diurna {

Received receiveExamination(TDMVesp& db, const DownloadFor& forWhom, const MonitorTarget& target,
                            const TransferRunner& transfer, const std::function<QDateTime()>& now) {
    Received received;
    received.transfer = transfer(TransferRequest::downloading({}, target));
    if (received.transferred())
        received.stored = storeDownload(db, received.transfer.download, *received.transfer.family,
                                        forWhom, now());
    return received;
}

} // namespace diurna
