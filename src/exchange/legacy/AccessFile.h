#pragma once

#include "exchange/ExchangeTexts.h"
#include "exchange/legacy/LegacySource.h"
#include "exchange/legacy/SourceTable.h"
#include "frame/Expected.h"

#include <memory>

namespace diurna {

// True when the file begins as every Access (Jet or ACE) database does.
bool looksLikeAccess(const QString& path);

// Reads one table of an Access file whole, in this process (the caller runs it in a child):
// texts as the file has them, numbers, dates ("yyyy-MM-dd HH:mm:ss") and flags ("1", "0") as
// texts the copy converts by the target column. A table the file lacks has no columns.
Expected<SourceTable> readAccessTableHere(const QString& path, const QString& name);

// The database file of an older Windows installation: every table the import reads, each read
// in a child process with mdbtools, and checked for the columns the copy needs.
Expected<std::unique_ptr<LegacySource>> openAccessFile(const QString& path,
                                                       const TextLookup& texts = englishTexts());

} // namespace diurna
