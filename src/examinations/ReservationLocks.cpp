#include "examinations/ReservationLocks.h"

#include "database/DataModule.h"
#include "database/DatabaseError.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace diurna {
namespace {

// PostgreSQL: session advisory locks, released by the server when the session ends.
class SessionLocks : public ReservationLocks {
  public:
    explicit SessionLocks(TDMVesp& db) : db_(db) {}

  protected:
    bool tryLock(int vizsAz) override {
        return db_
            .scalar(QStringLiteral("SELECT pg_try_advisory_lock(CAST(:c AS integer), "
                                   "CAST(:k AS integer))"),
                    {{QStringLiteral("c"), kLockClass}, {QStringLiteral("k"), vizsAz}})
            .toBool();
    }
    void unlock(int vizsAz) noexcept override {
        try {
            db_.scalar(QStringLiteral("SELECT pg_advisory_unlock(CAST(:c AS integer), "
                                      "CAST(:k AS integer))"),
                       {{QStringLiteral("c"), kLockClass}, {QStringLiteral("k"), vizsAz}});
        } catch (const std::exception& error) {
            // A lost session has let go of its locks already.
            qWarning("releasing reservation %d: %s", vizsAz, error.what());
        }
    }

  private:
    // The first key of the advisory locks of reserved examinations ("DIUR").
    static constexpr int kLockClass = 0x44495552;
    TDMVesp& db_;
};

// SQLite: one byte per examination key of a lock file beside the database, locked through an
// open file description of our own, which the kernel lets go of when the program ends.
class FileLocks : public ReservationLocks {
  public:
    explicit FileLocks(const QString& path) {
        fd_ = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd_ < 0)
            throw DatabaseError(QStringLiteral("cannot open %1: %2")
                                    .arg(path, QString::fromLocal8Bit(std::strerror(errno))));
    }
    ~FileLocks() override { ::close(fd_); }
    FileLocks(const FileLocks&) = delete;
    FileLocks& operator=(const FileLocks&) = delete;

  protected:
    bool tryLock(int vizsAz) override { return change(vizsAz, F_WRLCK); }
    void unlock(int vizsAz) noexcept override { change(vizsAz, F_UNLCK); }

  private:
    bool change(int vizsAz, short type) const {
        struct flock lock {};
        lock.l_type = type;
        lock.l_whence = SEEK_SET;
        lock.l_start = vizsAz;
        lock.l_len = 1;
        return ::fcntl(fd_, F_OFD_SETLK, &lock) == 0;
    }

    int fd_ = -1;
};

} // namespace

bool ReservationLocks::take(int vizsAz) {
    if (own_.count(vizsAz) || !tryLock(vizsAz))
        return false;
    own_.insert(vizsAz);
    return true;
}

void ReservationLocks::release(int vizsAz) noexcept {
    if (own_.erase(vizsAz))
        unlock(vizsAz);
}

bool ReservationLocks::held(int vizsAz) {
    if (own_.count(vizsAz))
        return true;
    if (!tryLock(vizsAz))
        return true;
    unlock(vizsAz);
    return false;
}

std::unique_ptr<ReservationLocks> reservationLocksFor(TDMVesp& db) {
    if (db.dialect() == SqlDialect::Postgres)
        return std::make_unique<SessionLocks>(db);
    return std::make_unique<FileLocks>(db.location().sqliteFile + QStringLiteral(".send-lock"));
}

} // namespace diurna
