/*
 * Starts a mail client with QProcess and reports its start, its end or its failure to start
 * through the hooks of a MailClientReport. The report sits in a shared_ptr that each connection
 * copies, so it lives as long as any of them. The process object deletes itself once the client
 * has finished or has failed to start.
 */
#include "exchange/mail/MailClientLaunch.h"

#include <QProcess>
#include <memory>

namespace diurna {

void launchMailClient(const MailCommand& command, MailClientReport report) {
    // Not parented and never killed: the process object goes when the client has ended.
    auto* process = new QProcess;
    process->setProgram(command.program);
    process->setArguments(command.arguments);
    // All three standard streams go to the null device, so the client neither waits for input nor
    // fills a pipe that nobody reads.
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    // The shared report outlives this function for as long as a connection holds a copy of it.
    auto shared = std::make_shared<MailClientReport>(std::move(report));
    QObject::connect(process, &QProcess::started, process, [shared] {
        if (shared->started)
            shared->started();
    });
    QObject::connect(process, &QProcess::finished, process,
                     [shared, process](int exitCode, QProcess::ExitStatus status) {
                         if (shared->finished)
                             shared->finished(status == QProcess::NormalExit ? exitCode : -1);
                         process->deleteLater();
                     });
    QObject::connect(process, &QProcess::errorOccurred, process,
                     [shared, process](QProcess::ProcessError error) {
                         // Only a failure to start is handled here; after other errors, such as a
                         // crash, finished follows and deletes the process.
                         if (error != QProcess::FailedToStart)
                             return;
                         if (shared->notStarted)
                             shared->notStarted();
                         process->deleteLater();
                     });
    // This returns at once; the hooks run later from the event loop.
    process->start();
}

} // namespace diurna
