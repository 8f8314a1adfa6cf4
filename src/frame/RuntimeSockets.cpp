#include "frame/RuntimeSockets.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QStandardPaths>

namespace diurna {
namespace {

QString runtimeDirectory() {
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
}

} // namespace

QString instanceSocketPath(const HomeFolder& home) {
    // The folder as the file system knows it: a start through a symbolic link (or another
    // spelling of the path) is the same folder and must find the same owner.
    const QString canonical = QFileInfo(home.path()).canonicalFilePath();
    const QString path = canonical.isEmpty() ? home.path() : canonical;
    const QByteArray digest =
        QCryptographicHash::hash(path.toUtf8(), QCryptographicHash::Sha1).toHex();
    return runtimeDirectory() + QStringLiteral("/diurna-") + QString::fromLatin1(digest.left(16)) +
           QStringLiteral(".sock");
}

QString hostSocketPath(quint64 hostNumber) {
    return runtimeDirectory() + QStringLiteral("/diurna-host-") + QString::number(hostNumber);
}

QString instanceLockPath(const HomeFolder& home) {
    return home.filePath(QStringLiteral("diurna.lock"));
}

} // namespace diurna
