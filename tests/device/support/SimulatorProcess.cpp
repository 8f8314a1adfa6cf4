#include "SimulatorProcess.h"

#include "TestHome.h"

#include <csignal>

namespace diurna::test {

QString SimulatorProcess::program() {
    return buildBinDir() + QStringLiteral("/diurna-monitor-sim");
}

SimulatorProcess::SimulatorProcess(const QString& link, const QStringList& arguments) {
    process_.setProcessChannelMode(QProcess::SeparateChannels);
    process_.start(program(), QStringList{QStringLiteral("--link"), link} + arguments);
    while (!process_.canReadLine() && process_.waitForReadyRead(10000)) {
    }
    firstLine_ = QString::fromUtf8(process_.readLine()).trimmed();
    ready_ = firstLine_ == QStringLiteral("ready ") + link;
    if (!ready_)
        firstLine_ += QString::fromUtf8(process_.readAllStandardError());
}

int SimulatorProcess::stop() {
    if (process_.state() == QProcess::NotRunning)
        return process_.exitCode();
    ::kill(static_cast<pid_t>(process_.processId()), SIGTERM);
    if (!process_.waitForFinished(10000)) {
        process_.kill();
        process_.waitForFinished();
        return -1;
    }
    return process_.exitCode();
}

SimulatorProcess::~SimulatorProcess() {
    stop();
}

int SimulatorProcess::runOnce(const QStringList& arguments, QString* errors) {
    QProcess process;
    process.start(program(), arguments);
    process.waitForFinished(30000);
    if (errors)
        *errors = QString::fromUtf8(process.readAllStandardError());
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

} // namespace diurna::test
