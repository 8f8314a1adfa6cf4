#pragma once

#include "exchange/ExchangeTexts.h"
#include "exchange/legacy/LegacySource.h"
#include "frame/Expected.h"

#include <memory>

namespace diurna {

enum class LegacyFileKind {
    Any,    // decided by the file's content
    Sqlite, // a database file of this program
    Access, // the database of an older Windows installation
};

// A database file to copy from. `ownDatabase` is the file of the database copied into (empty
// for a server database): a file cannot be copied into itself.
Expected<std::unique_ptr<LegacySource>>
openLegacyDatabaseFile(const QString& path, LegacyFileKind kind, const QString& ownDatabase,
                       const TextLookup& texts = englishTexts());

} // namespace diurna
