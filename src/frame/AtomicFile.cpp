/*
 * Writes and reads whole files, turning a failed open, write, commit or read into a Failure whose
 * text names the path and Qt's error string, so callers only need to check the returned Outcome or
 * Expected.
 */
#include "frame/AtomicFile.h"

#include <QFile>
#include <QSaveFile>

namespace diurna {

Outcome writeFileAtomically(const QString& path, const QByteArray& contents,
                            QFileDevice::Permissions permissions) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return Failure{QStringLiteral("cannot write %1: %2").arg(path, file.errorString())};
    // Set before any byte is written, so a secret never sits in a world-readable file.
    file.setPermissions(permissions);
    // A short write or a failed commit leaves the old file in place, and the uncommitted temporary
    // file is discarded when `file` goes out of scope.
    if (file.write(contents) != contents.size() || !file.commit())
        return Failure{QStringLiteral("cannot write %1: %2").arg(path, file.errorString())};
    return succeeded();
}

Expected<QByteArray> readWholeFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Failure{QStringLiteral("cannot read %1: %2").arg(path, file.errorString())};
    QByteArray contents = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return Failure{QStringLiteral("cannot read %1: %2").arg(path, file.errorString())};
    return contents;
}

} // namespace diurna
