#include "app/cli/Commands.h"
#include "database/backup/DatabaseBackup.h"
#include "database/backup/DatabaseRestore.h"

#include <cstdio>

namespace diurna::cli {

// A consistent copy of the database and the configuration, taken while the program may run.
int runBackup(CliContext& context) {
    QStringList args = context.args;
    const auto out = takeOption(args, QStringLiteral("--out"));
    if (!args.isEmpty() || (out && out->isEmpty()))
        return usage(QStringLiteral("diurna-cli [--home DIR] backup [--out FILE]"));
    auto home = context.home();
    if (!home)
        return fail(home.error());
    auto configuration = liveConfiguration(*home);
    if (!configuration)
        return fail(configuration.error());
    auto made = createBackup(*configuration, out.value_or(QString()));
    if (!made)
        return fail(made.error());
    if (made->sameFileSystem)
        std::fprintf(stderr, "diurna-cli: note: the backup lies on the same disk as the "
                             "database and will not survive its failure; set [BACKUP] Folder "
                             "to a folder on another disk\n");
    printLine(made->file);
    return kExitDone;
}

// Puts an archive in place; refused while the program runs on this home folder.
int runRestore(CliContext& context) {
    if (context.args.size() != 1 || context.args.front().startsWith(QLatin1String("--")))
        return usage(QStringLiteral("diurna-cli [--home DIR] restore FILE"));
    auto home = context.home();
    if (!home)
        return fail(home.error());
    auto restored = restoreBackup(*home, context.args.front());
    if (!restored)
        return fail(restored.error());
    return kExitDone;
}

} // namespace diurna::cli
