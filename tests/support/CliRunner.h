#pragma once

#include <QString>
#include <QStringList>

namespace diurna::test {

// One finished run of the built diurna-cli.
struct CliRun {
    int exitCode = -1;
    QString out;
    QString err;
};

CliRun runCli(const QStringList& args);

} // namespace diurna::test
