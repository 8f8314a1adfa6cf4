/*
 * Implements the sending side of the hand-off and the line format both sides share. deliverHandOff
 * opens a Unix stream socket, connects, sends one "HANDOFF " line and waits up to `patience` for a
 * line equal to kHandOffAccepted; SocketFd closes the descriptor on every return path. Each system
 * call is retried when a signal interrupts it. A failed socket or connect maps to NoListener,
 * while a failed send, a timeout, a closed connection or any other reply maps to NoAnswer.
 */
#include "frame/HandOff.h"

#include <QElapsedTimer>
#include <QFile>
#include <cerrno>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace diurna {
namespace {

constexpr const char* kPrefix = "HANDOFF ";

// Owns one socket descriptor.
class SocketFd {
  public:
    SocketFd() : fd_(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0)) {}
    ~SocketFd() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    SocketFd(const SocketFd&) = delete;
    SocketFd& operator=(const SocketFd&) = delete;
    int get() const { return fd_; }

  private:
    int fd_;
};

bool connectTo(int fd, const QString& socketPath) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray path = QFile::encodeName(socketPath);
    // The check leaves room for the terminating zero, which the zero-initialised address already
    // holds; a path that is too long counts as no listener.
    if (path.size() >= static_cast<qsizetype>(sizeof(address.sun_path)))
        return false;
    std::memcpy(address.sun_path, path.constData(), static_cast<size_t>(path.size()));
    int result = -1;
    do {
        result = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address));
    } while (result != 0 && errno == EINTR);
    return result == 0;
}

bool sendAll(int fd, const QByteArray& bytes) {
    qsizetype sent = 0;
    while (sent < bytes.size()) {
        const ssize_t n = ::send(fd, bytes.constData() + sent,
                                 static_cast<size_t>(bytes.size() - sent), MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        sent += n;
    }
    return true;
}

// Reads until a whole line has arrived or the time is up.
std::optional<QByteArray> receiveLine(int fd, std::chrono::milliseconds patience) {
    QElapsedTimer clock;
    clock.start();
    QByteArray received;
    while (!received.contains('\n')) {
        // The deadline covers the whole read, not each poll, so many small chunks cannot stretch
        // the wait.
        const qint64 left = patience.count() - clock.elapsed();
        if (left <= 0)
            return std::nullopt;
        pollfd watched{fd, POLLIN, 0};
        const int ready = ::poll(&watched, 1, static_cast<int>(left));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return std::nullopt;
        char chunk[256];
        const ssize_t n = ::recv(fd, chunk, sizeof(chunk), 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return std::nullopt;
        received.append(chunk, n);
    }
    // The result keeps its "\n" and drops anything sent after it, so it compares directly with
    // kHandOffAccepted.
    return received.left(received.indexOf('\n') + 1);
}

} // namespace

QByteArray encodeHandOff(const QString& joinedArguments) {
    // Percent-encoding escapes newline and space, so no argument text can end the line early.
    return QByteArray(kPrefix) + joinedArguments.toUtf8().toPercentEncoding() + '\n';
}

std::optional<QString> decodeHandOff(const QByteArray& line) {
    if (!line.startsWith(kPrefix))
        return std::nullopt;
    const QByteArray encoded = line.mid(static_cast<qsizetype>(std::strlen(kPrefix)));
    // Only the prefix is checked; whatever follows is decoded as it is.
    return QString::fromUtf8(QByteArray::fromPercentEncoding(encoded));
}

HandOffDelivery deliverHandOff(const QString& socketPath, const QString& joinedArguments,
                               std::chrono::milliseconds patience) {
    SocketFd socket;
    if (socket.get() < 0 || !connectTo(socket.get(), socketPath))
        return HandOffDelivery::NoListener;
    if (!sendAll(socket.get(), encodeHandOff(joinedArguments)))
        return HandOffDelivery::NoAnswer;
    const auto answer = receiveLine(socket.get(), patience);
    return answer && *answer == kHandOffAccepted ? HandOffDelivery::Accepted
                                                 : HandOffDelivery::NoAnswer;
}

} // namespace diurna
