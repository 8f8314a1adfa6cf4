#include "app/gui/BackgroundBackup.h"

#include "database/backup/BackupGenerations.h"
#include "frame/Session.h"
#include "frame/ui/Dialogs.h"

#include <QDir>
#include <QMainWindow>
#include <QStatusBar>
#include <QThread>
#include <cstdio>

namespace diurna {

BackgroundBackup::BackgroundBackup(const Session& session, QMainWindow* window)
    : QObject(window), session_(session), window_(window) {}

BackgroundBackup::~BackgroundBackup() {
    if (worker_)
        worker_->wait();
}

void BackgroundBackup::startIfDue(const QDate& today) {
    if (worker_ || !dailyBackupDue(BackupSettings::from(session_.settings.configuration()), today))
        return;
    askedFor_ = false;
    // The worker gets a copy of the live configuration and opens its own connection.
    start([configuration = session_.settings.configuration(), today] {
        return runDailyBackup(configuration, today);
    });
}

void BackgroundBackup::startNow() {
    if (worker_)
        return;
    askedFor_ = true;
    start([configuration = session_.settings.configuration()] {
        return std::optional<Expected<BackupMade>>(createBackup(configuration));
    });
}

void BackgroundBackup::start(std::function<std::optional<Expected<BackupMade>>()> work) {
    if (window_)
        window_->statusBar()->showMessage(session_.text(1130, "Backing up the data..."));
    worker_ = QThread::create([this, work = std::move(work)] { outcome_ = work(); });
    worker_->setParent(this);
    connect(worker_, &QThread::finished, this, &BackgroundBackup::show);
    worker_->start(QThread::LowPriority);
}

void BackgroundBackup::show() {
    worker_->deleteLater();
    worker_ = nullptr;
    QString line;
    bool failed = false;
    if (outcome_ && outcome_->hasValue()) {
        const BackupMade& made = **outcome_;
        line = session_.text(1131, "Backup saved: %1").arg(QDir::toNativeSeparators(made.file));
        if (made.sameFileSystem)
            line += QStringLiteral("  ") +
                    session_.text(1133, "The backups lie on the same disk as the database and "
                                        "will not survive its failure. Choose another folder in "
                                        "[BACKUP] Folder.");
    } else if (outcome_) {
        failed = true;
        line = session_.text(1132, "The backup failed: %1").arg(outcome_->error());
        std::fprintf(stderr, "diurna: %s\n", qPrintable(line));
    }
    outcome_.reset();
    if (window_) {
        if (line.isEmpty())
            window_->statusBar()->clearMessage();
        else
            window_->statusBar()->showMessage(line);
    }
    if (askedFor_ && !line.isEmpty()) {
        if (failed)
            dialogs().error(line);
        else
            dialogs().inform(line);
    }
    emit finished();
}

} // namespace diurna
