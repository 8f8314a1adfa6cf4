#pragma once

#include "device/LinkEvents.h"

#include <QObject>

namespace diurna {

// Hands what a transfer tells on its worker thread to the user-interface thread: every event
// becomes a signal, which a window connects with queued connections.
class QueuedLinkEvents : public QObject, public LinkEvents {
    Q_OBJECT

  public:
    using QObject::QObject;

    void portTrying(const PortName& port) override { emit portTried(port.number, port.path); }
    void portOpened(const PortName& port) override { emit portOpen(port.number, port.path); }
    void connected(const PortName& port, AnswerKind kind) override {
        emit monitorAnswered(port.number, static_cast<int>(kind));
    }
    void dataTransfer() override { emit dataTransferStarted(); }
    void systemError(const QString& text) override { emit systemErrorOccurred(text); }
    void beep() override { emit beepWanted(); }
    void incorrectProtocolVersion() override { emit incorrectVersion(); }
    void progress(int done, int total) override { emit progressed(done, total); }

  signals:
    void portTried(int number, const QString& path);
    void portOpen(int number, const QString& path);
    void monitorAnswered(int number, int kind);
    void dataTransferStarted();
    void systemErrorOccurred(const QString& text);
    void beepWanted();
    void incorrectVersion();
    void progressed(int done, int total);
};

} // namespace diurna
