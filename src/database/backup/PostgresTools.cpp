/*
 * Runs a PostgreSQL client tool for a location. It passes connection settings as libpq environment
 * variables on top of this process's own environment, puts --no-password before the caller's
 * arguments, and closes the tool's standard input. It collects standard output until the tool
 * ends, and turns a crash or non-zero exit into a failure quoting standard error.
 */
#include "database/backup/PostgresTools.h"

#include <QProcess>
#include <QProcessEnvironment>

namespace diurna {

Expected<QByteArray> runPostgresTool(const QString& tool, const QStringList& arguments,
                                     const DatabaseLocation& location) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (!location.host.isEmpty())
        environment.insert(QStringLiteral("PGHOST"), location.host);
    if (location.port > 0)
        environment.insert(QStringLiteral("PGPORT"), QString::number(location.port));
    if (!location.user.isEmpty())
        environment.insert(QStringLiteral("PGUSER"), location.user);
    // The database name is always set, while host, port and user fall back to whatever the
    // inherited environment or libpq defaults give.
    environment.insert(QStringLiteral("PGDATABASE"), location.databaseName);
    // A ten-second connection timeout makes an unreachable server fail the call instead of leaving
    // it waiting.
    environment.insert(QStringLiteral("PGCONNECT_TIMEOUT"), QStringLiteral("10"));
    environment.insert(QStringLiteral("PGAPPNAME"), QStringLiteral("diurna-backup"));
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(tool, QStringList{QStringLiteral("--no-password")} + arguments);
    if (!process.waitForStarted())
        return Failure{
            QStringLiteral("%1 cannot be started (is postgresql-client installed?)").arg(tool)};
    // With the write channel closed, a tool that reads standard input sees its end at once instead
    // of waiting for input.
    process.closeWriteChannel();
    QByteArray output;
    // A NotRunning state ends the loop, since waitForFinished also returns false when there is no
    // running process to wait for.
    while (!process.waitForFinished(1000)) {
        if (process.state() == QProcess::NotRunning)
            break;
        output += process.readAllStandardOutput();
    }
    // This picks up whatever output arrived after the last one-second poll.
    output += process.readAllStandardOutput();
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        // Standard error is collapsed to single spaces and cut to 400 characters. The exit code is
        // named only when the tool wrote nothing there.
        const QString why =
            QString::fromLocal8Bit(process.readAllStandardError()).simplified().left(400);
        return Failure{QStringLiteral("%1 failed on %2: %3")
                           .arg(tool, location.describe(),
                                why.isEmpty()
                                    ? QStringLiteral("exit status %1").arg(process.exitCode())
                                    : why)};
    }
    return output;
}

} // namespace diurna
