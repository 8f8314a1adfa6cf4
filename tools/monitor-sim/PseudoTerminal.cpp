#include "PseudoTerminal.h"

#include <QFileInfo>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

namespace diurna::sim {
namespace {

Failure systemFailure(const QString& what) {
    return Failure{what + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno))};
}

} // namespace

Expected<std::unique_ptr<PseudoTerminal>> PseudoTerminal::open() {
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master < 0)
        return systemFailure(QStringLiteral("posix_openpt"));
    if (::grantpt(master) != 0 || ::unlockpt(master) != 0) {
        auto failure = systemFailure(QStringLiteral("unlockpt"));
        ::close(master);
        return failure;
    }
    const QString slave = QString::fromLocal8Bit(::ptsname(master));
    // Raw from the start, so that nothing the line discipline does reaches the computer even
    // before it configures the port.
    const int fd = ::open(slave.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (fd >= 0) {
        termios settings{};
        if (::tcgetattr(fd, &settings) == 0) {
            ::cfmakeraw(&settings);
            ::tcsetattr(fd, TCSANOW, &settings);
        }
        ::close(fd);
    }
    return std::unique_ptr<PseudoTerminal>(new PseudoTerminal(master, slave));
}

PseudoTerminal::~PseudoTerminal() {
    ::close(master_);
}

Expected<std::unique_ptr<SymbolicLink>> SymbolicLink::create(const QString& path,
                                                             const QString& target) {
    const QFileInfo existing(path);
    if (existing.exists() || existing.isSymLink()) {
        if (!existing.isSymLink())
            return Failure{path + QStringLiteral(" exists and is not a symbolic link")};
    }
    // Made beside the final name and renamed over it, so the path always names a terminal.
    const QByteArray temporary = (path + QStringLiteral(".%1").arg(::getpid())).toLocal8Bit();
    ::unlink(temporary.constData());
    if (::symlink(target.toLocal8Bit().constData(), temporary.constData()) != 0)
        return systemFailure(path);
    if (::rename(temporary.constData(), path.toLocal8Bit().constData()) != 0) {
        auto failure = systemFailure(path);
        ::unlink(temporary.constData());
        return failure;
    }
    return std::unique_ptr<SymbolicLink>(new SymbolicLink(path, target));
}

SymbolicLink::~SymbolicLink() {
    // Only our own link goes; another simulator may have taken the path over.
    if (QFileInfo(path_).symLinkTarget() == QFileInfo(target_).absoluteFilePath())
        ::unlink(path_.toLocal8Bit().constData());
}

} // namespace diurna::sim
