#pragma once

#include "app/cli/CliContext.h"

namespace diurna::cli {

// One function per top-level command word; each parses its own arguments.
int runVersion(CliContext& context);
int runConfig(CliContext& context);
int runDb(CliContext& context);
int runStamp(CliContext& context);
int runPlan(CliContext& context);
int runDevice(CliContext& context);
int runProgram(CliContext& context);
int runDownload(CliContext& context);
int runDemo(CliContext& context);
int runStats(CliContext& context);
int runInterpret(CliContext& context);
int runEncrypt(CliContext& context);
int runDecrypt(CliContext& context);
int runExport(CliContext& context);
int runImport(CliContext& context);
int runSend(CliContext& context);
int runRisk(CliContext& context);
int runChart(CliContext& context);  // paints: runs under a QGuiApplication
int runReport(CliContext& context); // paints: runs under a QGuiApplication
int runLegacyImport(CliContext& context);
int runBackup(CliContext& context);
int runRestore(CliContext& context);

} // namespace diurna::cli
