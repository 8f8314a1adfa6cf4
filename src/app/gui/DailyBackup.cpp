#include "app/gui/DailyBackup.h"

#include "database/backup/BackupGenerations.h"
#include "frame/Session.h"

#include <QDir>
#include <QStatusBar>
#include <QThread>
#include <cstdio>

namespace diurna {

DailyBackup::DailyBackup(const Session& session, QStatusBar* statusBar, QObject* parent)
    : QObject(parent), session_(session), statusBar_(statusBar) {}

DailyBackup::~DailyBackup() {
    if (worker_)
        worker_->wait();
}

void DailyBackup::startIfDue(const QDate& today) {
    if (worker_ || !dailyBackupDue(BackupSettings::from(session_.settings.configuration()), today))
        return;
    if (statusBar_)
        statusBar_->showMessage(session_.text(1130, "Backing up the data..."));
    // The worker gets a copy of the live configuration and opens its own connection.
    worker_ = QThread::create([this, configuration = session_.settings.configuration(), today] {
        outcome_ = runDailyBackup(configuration, today);
    });
    worker_->setParent(this);
    connect(worker_, &QThread::finished, this, &DailyBackup::show);
    worker_->start(QThread::LowPriority);
}

void DailyBackup::show() {
    QString line;
    if (outcome_ && **outcome_) {
        line = session_.text(1131, "Backup saved: %1")
                   .arg(QDir::toNativeSeparators((**outcome_)->file));
        if ((**outcome_)->sameFileSystem)
            line += QStringLiteral("  ") +
                    session_.text(1133, "The backups lie on the same disk as the database and "
                                        "will not survive its failure. Choose another folder in "
                                        "[BACKUP] Folder.");
    } else if (outcome_) {
        line = session_.text(1132, "The backup failed: %1").arg((*outcome_)->error());
        std::fprintf(stderr, "diurna: %s\n", qPrintable(line));
    }
    if (statusBar_) {
        if (line.isEmpty())
            statusBar_->clearMessage();
        else
            statusBar_->showMessage(line);
    }
    emit finished();
}

} // namespace diurna
