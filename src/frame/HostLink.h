#pragma once

#include "frame/HostMessage.h"

#include <QObject>
#include <QString>

class QLocalSocket;

namespace diurna {

// Hosted mode: the connection to the host program that started us with its number. A host
// that does not listen is not an error: like window messages to a vanished window, what we send
// goes nowhere.
class HostLink : public QObject {
    Q_OBJECT

  public:
    explicit HostLink(quint64 hostNumber, QObject* parent = nullptr);

    // Connects (waiting briefly) on first use.
    void sendShown(quint64 window);
    // Written out before returning: the program is about to end.
    void sendClose();

  signals:
    void takeOverRequested();
    void closeRequested(int parameter);

  private:
    bool ensureConnected();
    void send(const QByteArray& line);
    void readLines();

    QString socketPath_;
    QLocalSocket* socket_;
};

} // namespace diurna
