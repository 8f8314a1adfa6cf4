#include "exchange/legacy/LegacyDatabaseFile.h"

#include "exchange/legacy/AccessFile.h"
#include "exchange/legacy/SqliteSource.h"

#include <QDir>
#include <QFileInfo>

namespace diurna {
namespace {

bool sameFile(const QString& one, const QString& other) {
    if (one.isEmpty() || other.isEmpty())
        return false;
    const QString a = QFileInfo(one).canonicalFilePath();
    return !a.isEmpty() && a == QFileInfo(other).canonicalFilePath();
}

} // namespace

Expected<std::unique_ptr<LegacySource>> openLegacyDatabaseFile(const QString& path,
                                                               LegacyFileKind kind,
                                                               const QString& ownDatabase,
                                                               const TextLookup& texts) {
    if (sameFile(path, ownDatabase))
        return Failure{texts(1271, "%1 is this program's own database: it cannot be copied into "
                                   "itself.")
                           .arg(QDir::toNativeSeparators(path))};
    if (kind == LegacyFileKind::Any) {
        if (looksLikeAccess(path))
            kind = LegacyFileKind::Access;
        else if (looksLikeSqlite(path))
            kind = LegacyFileKind::Sqlite;
        else
            return Failure{texts(1272, "%1 is neither a database of this program nor an Access "
                                       "database.")
                               .arg(QDir::toNativeSeparators(path))};
    }
    if (kind == LegacyFileKind::Access)
        return openAccessFile(path, texts);
    auto source = SqliteSource::open(path, texts);
    if (!source)
        return Failure{source.error()};
    return std::unique_ptr<LegacySource>(std::move(*source));
}

} // namespace diurna
