#pragma once

#include "analysis/PrintQueue.h"

namespace diurna {

class TDMVesp;

// The print queues of this workstation in the database (VSVGprntemp, VSKGprntemp, VSHGprnTemp,
// keyed by the workstation as its selection row is): the viewer queues pages there, the report
// windows read and remove them. Another workstation's pages are never read or touched.
PrintQueues loadPrintQueues(const TDMVesp& db);
void appendQueuedPage(TDMVesp& db, const QueuedPage& page);
// Empties this workstation's three queues in one transaction.
void clearPrintQueues(TDMVesp& db);
void clearPrintQueue(TDMVesp& db, PrintQueueKind kind);
// Removes page `number` (1 for the first queued) of a queue; false, and nothing removed, when
// the queue has no such page.
bool removeQueuedPage(TDMVesp& db, PrintQueueKind kind, int number);

} // namespace diurna
