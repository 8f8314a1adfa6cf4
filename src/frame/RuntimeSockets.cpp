#include "frame/RuntimeSockets.h"

#include <QCryptographicHash>
#include <QStandardPaths>

namespace diurna {
namespace {

QString runtimeDirectory() {
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
}

} // namespace

QString instanceSocketPath(const HomeFolder& home) {
    const QByteArray digest =
        QCryptographicHash::hash(home.path().toUtf8(), QCryptographicHash::Sha1).toHex();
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
