#include "CliRunner.h"

#include "TestHome.h"

#include <QProcess>

namespace diurna::test {

CliRun runCli(const QStringList& args) {
    QProcess process;
    process.start(buildBinDir() + QStringLiteral("/diurna-cli"), args);
    process.waitForFinished(120000);
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

} // namespace diurna::test
