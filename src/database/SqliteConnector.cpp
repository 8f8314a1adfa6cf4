#include "database/DatabaseConnector.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

constexpr QFileDevice::Permissions kPrivateFolder =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
constexpr mode_t kGroupAndOthers = S_IRWXG | S_IRWXO;

// The patients' data is the user's alone. SQLite creates a new database file with 0644 and gives
// its -wal and -shm files the mode of the database file, so the empty file is made here, 0600,
// before SQLite sees it (an empty file is an empty database to SQLite).
Outcome createPrivateFile(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(),
                          O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0 && errno != EEXIST)
        return Failure{QStringLiteral("it cannot be created (%1)")
                           .arg(QString::fromLocal8Bit(std::strerror(errno)))};
    if (fd >= 0)
        ::close(fd);
    return succeeded();
}

// A file an older version left readable to others is closed to them; the journals with it.
void keepPrivate(const QString& databaseFile) {
    for (const QString& path :
         {databaseFile, databaseFile + QStringLiteral("-wal"),
          databaseFile + QStringLiteral("-shm"), databaseFile + QStringLiteral("-journal")}) {
        const QByteArray name = QFile::encodeName(path);
        struct stat info {};
        if (::stat(name.constData(), &info) == 0 && (info.st_mode & kGroupAndOthers) != 0)
            ::chmod(name.constData(), info.st_mode & ~kGroupAndOthers & 07777);
    }
}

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
        keepPrivate(location.sqliteFile);
    } else {
        if (!QFileInfo::exists(file.absolutePath())) {
            if (!QDir().mkpath(file.absolutePath()))
                return Failure{openFailureText(
                    location,
                    QStringLiteral("the folder %1 cannot be created").arg(file.absolutePath()))};
            QFile::setPermissions(file.absolutePath(), kPrivateFolder);
        }
        if (auto created = createPrivateFile(location.sqliteFile); !created)
            return Failure{openFailureText(location, created.error())};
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
