#pragma once

#include "database/backup/DatabaseBackup.h"

#include <QDate>
#include <QObject>
#include <QPointer>
#include <optional>

class QMainWindow;
class QThread;

namespace diurna {

struct Session;

// A backup taken on a worker thread, so that the program stays usable: the automatic one at the
// first start of a day ([BACKUP] Daily), whose outcome is one quiet line in the window's status
// area, or one the user asked for, which ends with a message naming the file. The object waits
// for a running backup when it goes, so the program never ends halfway through one.
class BackgroundBackup : public QObject {
    Q_OBJECT

  public:
    BackgroundBackup(const Session& session, QMainWindow* window);
    ~BackgroundBackup() override;

    // The day's backup when one is due; nothing otherwise.
    void startIfDue(const QDate& today);
    // Program > Backup now.
    void startNow();
    bool running() const { return worker_ != nullptr; }

  signals:
    void finished();

  private:
    void start(std::function<std::optional<Expected<BackupMade>>()> work);
    void show();

    const Session& session_;
    QPointer<QMainWindow> window_;
    QThread* worker_ = nullptr;
    bool askedFor_ = false;
    std::optional<Expected<BackupMade>> outcome_;
};

} // namespace diurna
