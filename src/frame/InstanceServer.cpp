#include "frame/InstanceServer.h"

#include "frame/HandOff.h"

#include <QLocalServer>
#include <QLocalSocket>

namespace diurna {

InstanceServer::InstanceServer(QString socketPath, QObject* parent)
    : QObject(parent), socketPath_(std::move(socketPath)), server_(new QLocalServer(this)) {
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    connect(server_, &QLocalServer::newConnection, this, &InstanceServer::accept);
}

InstanceServer::~InstanceServer() {
    stop();
}

Outcome InstanceServer::listen() {
    QLocalServer::removeServer(socketPath_);
    if (!server_->listen(socketPath_))
        return Failure{
            QStringLiteral("cannot listen at %1: %2").arg(socketPath_, server_->errorString())};
    return succeeded();
}

void InstanceServer::stop() {
    if (server_->isListening())
        server_->close();
}

void InstanceServer::accept() {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readFrom(socket); });
        if (socket->bytesAvailable() > 0)
            readFrom(socket);
    }
}

void InstanceServer::readFrom(QLocalSocket* socket) {
    if (!socket->canReadLine()) {
        if (socket->bytesAvailable() > kHandOffLineLimit)
            socket->abort();
        return;
    }
    const QByteArray line = socket->readLine(kHandOffLineLimit).chopped(1);
    const auto joined = decodeHandOff(line);
    if (!joined || !server_->isListening()) {
        socket->abort();
        return;
    }
    emit handedOver(*joined);
    socket->write(kHandOffAccepted);
    socket->flush();
    socket->disconnectFromServer();
}

} // namespace diurna
