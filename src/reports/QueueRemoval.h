#pragma once

#include "analysis/PrintQueue.h"

#include <QString>

namespace diurna {

class TDMVesp;

// What a removal dialog's Ok does to this workstation's queue: with `all` every page goes;
// otherwise the page numbered `number` (1 for the first queued). False, and nothing removed,
// when the text is not a number of a queued page.
bool removeFromPrintQueue(TDMVesp& db, PrintQueueKind kind, bool all, const QString& number);

} // namespace diurna
