#pragma once

#include "database/backup/DatabaseBackup.h"

#include <QDate>
#include <QObject>
#include <QPointer>
#include <optional>

class QStatusBar;
class QThread;

namespace diurna {

struct Session;

// The automatic backup at the first start of a day ([BACKUP] Daily): taken on a worker thread,
// so the program is usable at once, its outcome one quiet line in the status area. The object
// waits for a running backup when it goes, so the program never ends halfway through one.
class DailyBackup : public QObject {
    Q_OBJECT

  public:
    DailyBackup(const Session& session, QStatusBar* statusBar, QObject* parent = nullptr);
    ~DailyBackup() override;

    // Starts the backup when one is due today; does nothing otherwise.
    void startIfDue(const QDate& today);

  signals:
    void finished();

  private:
    void show();

    const Session& session_;
    QPointer<QStatusBar> statusBar_;
    QThread* worker_ = nullptr;
    std::optional<Expected<BackupMade>> outcome_;
};

} // namespace diurna
