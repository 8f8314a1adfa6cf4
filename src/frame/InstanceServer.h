#pragma once

#include "frame/Expected.h"

#include <QObject>
#include <QString>

class QLocalServer;
class QLocalSocket;

namespace diurna {

// The owner's end of the hand-off: listens at the home folder's socket and reports each command
// line a second copy hands over. The answer goes back only after the handlers of handedOver()
// have run, so a second copy that is told "accepted" can rely on the file being recorded.
class InstanceServer : public QObject {
    Q_OBJECT

  public:
    explicit InstanceServer(QString socketPath, QObject* parent = nullptr);
    ~InstanceServer() override;

    // Only the owner of the home folder lock calls this, so a socket file left by a crashed
    // copy can be removed safely. Only the same user can connect.
    Outcome listen();
    // The program is ending: nothing more is accepted, so a late second copy starts on its own
    // once the lock is free instead of handing its file to a copy that will not import it.
    void stop();

  signals:
    void handedOver(const QString& joinedArguments);

  private:
    void accept();
    void readFrom(QLocalSocket* socket);

    QString socketPath_;
    QLocalServer* server_;
};

} // namespace diurna
