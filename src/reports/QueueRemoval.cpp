#include "reports/QueueRemoval.h"

#include "analysis/PrintQueueStore.h"

namespace diurna {

bool removeFromPrintQueue(TDMVesp& db, PrintQueueKind kind, bool all, const QString& number) {
    if (all) {
        clearPrintQueue(db, kind);
        return true;
    }
    bool ok = false;
    const int n = number.trimmed().toInt(&ok);
    return ok && removeQueuedPage(db, kind, n);
}

} // namespace diurna
