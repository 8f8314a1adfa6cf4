#include "PseudoTerminal.h"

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

} // namespace diurna::sim
