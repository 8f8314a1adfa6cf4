/*
 * Carries hosted-mode lines over a QLocalSocket to the host's socket path. Sending blocks the
 * caller: it connects when needed and waits for the bytes to go out, and a failed connect just
 * drops the line. Incoming lines arrive through readyRead, are parsed by parseHostLine and become
 * takeOverRequested or closeRequested; lines that do not parse are skipped.
 */
#include "frame/HostLink.h"

#include "frame/RuntimeSockets.h"

#include <QLocalSocket>

namespace diurna {
namespace {

constexpr int kConnectPatienceMs = 2000;
constexpr int kWritePatienceMs = 2000;
constexpr qint64 kLineLimit = 1024;

} // namespace

HostLink::HostLink(quint64 hostNumber, QObject* parent)
    : QObject(parent), socketPath_(hostSocketPath(hostNumber)), socket_(new QLocalSocket(this)) {
    connect(socket_, &QLocalSocket::readyRead, this, &HostLink::readLines);
}

bool HostLink::ensureConnected() {
    if (socket_->state() == QLocalSocket::ConnectedState)
        return true;
    socket_->connectToServer(socketPath_);
    // Costs up to two seconds per send while no host listens, since each send tries to connect
    // again.
    return socket_->waitForConnected(kConnectPatienceMs);
}

void HostLink::send(const QByteArray& line) {
    if (!ensureConnected())
        return;
    socket_->write(line);
    socket_->waitForBytesWritten(kWritePatienceMs);
}

void HostLink::sendShown(quint64 window) {
    send(shownLine(window));
}

void HostLink::sendClose() {
    send(closeLine());
}

void HostLink::readLines() {
    while (socket_->canReadLine()) {
        const QByteArray line = socket_->readLine(kLineLimit);
        const auto message = parseHostLine(line);
        if (!message)
            continue;
        if (message->kind == HostMessage::Kind::TakeOver)
            emit takeOverRequested();
        else
            emit closeRequested(message->parameter);
    }
    // When more than kLineLimit bytes wait without a complete line, the connection is dropped
    // instead of buffering further.
    if (socket_->bytesAvailable() > kLineLimit)
        socket_->abort();
}

} // namespace diurna
