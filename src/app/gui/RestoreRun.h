#pragma once

#include "frame/Expected.h"
#include "frame/HomeFolder.h"

#include <QString>

namespace diurna {

// Program > Restore: the running copy asks, names the archive and ends; once it has closed its
// database and released the home folder, a fresh process restores the archive and starts the
// program again (`diurna --home HOME --restore FILE`).
Outcome startRestoringCopy(const HomeFolder& home, const QString& archive);

// In that fresh process, before the program starts: the restore on a worker thread behind a
// progress window, then a message that names the archive, or says why nothing changed.
bool restoreAtStart(const HomeFolder& home, const QString& archive);

} // namespace diurna
