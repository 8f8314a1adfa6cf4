#include "exchange/legacy/ChildReader.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace diurna {
namespace {

// The first byte the child writes says how to read the rest.
constexpr char kSucceeded = 'S';
constexpr char kFailed = 'F';

// Closes the descriptor when it goes.
class Descriptor {
  public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    ~Descriptor() { reset(); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    void reset() {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = -1;
    }

  private:
    int fd_;
};

bool writeAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        data += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

[[noreturn]] void runChild(int fd, pid_t parent,
                           const std::function<Expected<QByteArray>()>& work) {
    // A reader looping in a damaged table must not outlive a program that was killed or
    // crashed while waiting for it: it would spin on its own for ever.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != parent)
        ::_exit(1);
    // A crash must end the child at once, as the parent expects it to, without a core file
    // and without the program's own handlers.
    for (const int signal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTERM, SIGINT, SIGPIPE})
        std::signal(signal, SIG_DFL);
    const rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    char status = kFailed;
    QByteArray payload;
    try {
        Expected<QByteArray> result = work();
        if (result) {
            status = kSucceeded;
            payload = std::move(*result);
        } else {
            payload = result.error().toUtf8();
        }
    } catch (const std::exception& error) {
        payload = QByteArray(error.what());
    } catch (...) {
        payload = QByteArray("the reader failed");
    }
    const bool sent =
        writeAll(fd, &status, 1) && writeAll(fd, payload.constData(), size_t(payload.size()));
    // Nothing of the parent's (buffers, exit handlers) may run twice.
    ::_exit(sent ? 0 : 1);
}

QString endOf(int status) {
    if (WIFSIGNALED(status))
        return QStringLiteral("the reader crashed (%1)")
            .arg(QString::fromUtf8(strsignal(WTERMSIG(status))));
    if (WIFEXITED(status) && WEXITSTATUS(status) != 0)
        return QStringLiteral("the reader ended with status %1").arg(WEXITSTATUS(status));
    return QString();
}

} // namespace

Expected<QByteArray> readInChild(const std::function<Expected<QByteArray>()>& work,
                                 std::chrono::milliseconds quietLimit, qint64 byteLimit) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return Failure{QStringLiteral("no pipe for the reader: %1")
                           .arg(QString::fromUtf8(std::strerror(errno)))};
    Descriptor readEnd(fds[0]);
    Descriptor writeEnd(fds[1]);
    const pid_t parent = ::getpid();
    const pid_t child = ::fork();
    if (child < 0)
        return Failure{QStringLiteral("the reader could not be started: %1")
                           .arg(QString::fromUtf8(std::strerror(errno)))};
    if (child == 0) {
        readEnd.reset();
        runChild(writeEnd.get(), parent, work);
    }
    writeEnd.reset();

    QByteArray received;
    QString stopped;
    char buffer[65536];
    for (;;) {
        pollfd wait{readEnd.get(), POLLIN, 0};
        const int ready = ::poll(&wait, 1, static_cast<int>(quietLimit.count()));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready == 0) {
            stopped = QStringLiteral("the reader stopped answering");
            break;
        }
        const ssize_t got = ::read(readEnd.get(), buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        received.append(buffer, got);
        if (received.size() > byteLimit) {
            stopped = QStringLiteral("the reader produced more data than the file can hold");
            break;
        }
    }
    if (!stopped.isEmpty())
        ::kill(child, SIGKILL);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (!stopped.isEmpty())
        return Failure{stopped};
    const QString died = endOf(status);
    if (!died.isEmpty())
        return Failure{died};
    if (received.isEmpty())
        return Failure{QStringLiteral("the reader gave no answer")};
    const QByteArray payload = received.mid(1);
    if (received.front() == kSucceeded)
        return payload;
    return Failure{QString::fromUtf8(payload)};
}

} // namespace diurna
