#include "frame/InstanceLock.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <utility>

namespace diurna {

Expected<InstanceLock> InstanceLock::tryAcquire(const QString& path) {
    // Close-on-exec: programs we start (editor, clock settings) must not inherit the lock and
    // keep the home folder "in use" after we have ended.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return Failure{QStringLiteral("cannot open the lock file %1: %2")
                           .arg(path, QString::fromLocal8Bit(std::strerror(errno)))};
    int locked = -1;
    do {
        locked = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (locked != 0 && errno == EINTR);
    if (locked != 0) {
        const int why = errno;
        ::close(fd);
        if (why == EWOULDBLOCK)
            return InstanceLock(-1);
        return Failure{QStringLiteral("cannot lock %1: %2")
                           .arg(path, QString::fromLocal8Bit(std::strerror(why)))};
    }
    return InstanceLock(fd);
}

InstanceLock::InstanceLock(InstanceLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

InstanceLock& InstanceLock::operator=(InstanceLock&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

InstanceLock::~InstanceLock() {
    if (fd_ >= 0)
        ::close(fd_);
}

} // namespace diurna
