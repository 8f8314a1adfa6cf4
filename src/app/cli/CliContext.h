#pragma once

#include "frame/Configuration.h"
#include "frame/Expected.h"
#include "frame/HomeFolder.h"
#include "frame/Session.h"

#include <QString>
#include <QStringList>
#include <cstdio>

namespace diurna::cli {

enum ExitCode { kExitDone = 0, kExitFailed = 1, kExitUsage = 2 };

// What a command gets: its own arguments (after the command words) and the home folder choice.
struct CliContext {
    QString homeArgument;
    QStringList args;

    // The home folder, created and seeded on first use.
    Expected<HomeFolder> home() const { return openHomeFolder(homeArgument); }
    // The home folder's configuration (the folder seeded first when needed).
    Expected<Configuration> configuration() const;
};

// A session of the command line: the configured language's texts, English where it has none.
Session languageSession(const HomeFolder& home, Configuration configuration);

void printLine(const QString& text); // stdout, UTF-8
int fail(const QString& why);        // stderr line, exit 1
int usage(const QString& text);      // stderr usage text, exit 2

// Takes "--name VALUE" out of `args`; nullopt when absent, an empty string when the value is
// missing (a usage error for the caller).
std::optional<QString> takeOption(QStringList& args, const QString& name);
bool takeFlag(QStringList& args, const QString& name);

} // namespace diurna::cli
