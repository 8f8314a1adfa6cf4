#include "database/DatabaseConnector.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlError>

namespace diurna {
namespace {

// SQLite's primary result codes that mean "this file cannot be used as it is".
enum SqliteCode {
    kBusy = 5,
    kLocked = 6,
    kReadOnly = 8,
    kIoError = 10,
    kCorrupt = 11,
    kCantOpen = 14,
    kNotADatabase = 26
};

} // namespace

QString sqliteFailureReason(const QString& nativeCode, const QString& engineText) {
    bool isNumber = false;
    const int code = nativeCode.toInt(&isNumber) & 0xff;
    QString reason;
    if (isNumber) {
        switch (code) {
        case kBusy:
        case kLocked:
            reason = QStringLiteral("it is locked by another program");
            break;
        case kReadOnly:
            reason = QStringLiteral("it cannot be written");
            break;
        case kIoError:
            reason = QStringLiteral("it cannot be read or written");
            break;
        case kCorrupt:
        case kNotADatabase:
            reason = QStringLiteral("it is not a database or it is damaged");
            break;
        case kCantOpen:
            reason = QStringLiteral("it cannot be opened");
            break;
        default:
            break;
        }
    }
    if (reason.isEmpty())
        return engineText;
    return QStringLiteral("%1 (%2)").arg(reason, engineText);
}

Expected<ConnectionHandle> connectSqlite(const DatabaseLocation& location,
                                         const OpenOptions& options) {
    const QFileInfo file(location.sqliteFile);
    if (file.exists()) {
        // Checked here because SQLite would quietly fall back to reading only.
        if (!file.isFile())
            return Failure{openFailureText(location, QStringLiteral("it is not a file"))};
        if (!file.isReadable())
            return Failure{openFailureText(location, QStringLiteral("it cannot be read"))};
        if (!file.isWritable())
            return Failure{openFailureText(location, QStringLiteral("it cannot be written"))};
    } else if (!QDir().mkpath(file.absolutePath())) {
        return Failure{openFailureText(
            location, QStringLiteral("the folder %1 cannot be created").arg(file.absolutePath()))};
    }
    ConnectionHandle handle(QStringLiteral("QSQLITE"));
    QSqlDatabase& database = handle.database();
    database.setDatabaseName(location.sqliteFile);
    database.setConnectOptions(
        QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(options.busyTimeout.count()));
    if (!database.open()) {
        const QSqlError error = database.lastError();
        return Failure{openFailureText(
            location, sqliteFailureReason(error.nativeErrorCode(), error.text().trimmed()))};
    }
    return handle;
}

} // namespace diurna
