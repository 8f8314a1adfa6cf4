#include "frame/WorkstationIdentity.h"

#include <QCryptographicHash>
#include <QFile>
#include <QSysInfo>
#include <QUuid>

namespace diurna {
namespace {

const QString kSection = QStringLiteral("DATABASE");
const QString kIdentifierKey = QStringLiteral("Workstation");
const QString kMachineKey = QStringLiteral("WorkstationMachine");

QByteArray machineIdentity(const QString& machineIdFile) {
    QFile file(machineIdFile);
    if (file.open(QIODevice::ReadOnly)) {
        const QByteArray id = file.readAll().trimmed();
        if (!id.isEmpty())
            return id;
    }
    // A system without the file (a container, an old distribution): the next best thing.
    const QByteArray unique = QSysInfo::machineUniqueId();
    return unique.isEmpty() ? QSysInfo::machineHostName().toUtf8() : unique;
}

} // namespace

QString machineDigest(const QString& machineIdFile) {
    const QByteArray salted =
        QByteArrayLiteral("diurna-workstation:") + machineIdentity(machineIdFile);
    return QString::fromLatin1(
        QCryptographicHash::hash(salted, QCryptographicHash::Sha256).toHex().left(32));
}

Expected<QString> workstationIdentifier(Configuration& configuration,
                                        const QString& machineIdFile) {
    const QString machine = machineDigest(machineIdFile);
    const QString stored = configuration.text(kSection, kIdentifierKey);
    if (!stored.isEmpty() && configuration.text(kSection, kMachineKey) == machine)
        return stored;
    const QString fresh = QUuid::createUuid().toString(QUuid::WithoutBraces);
    if (auto written = configuration.write(
            kSection, ConfigValues{{kIdentifierKey, fresh}, {kMachineKey, machine}});
        !written)
        return Failure{written.error()};
    return fresh;
}

} // namespace diurna
