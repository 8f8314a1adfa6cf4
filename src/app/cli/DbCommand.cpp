#include "app/cli/Commands.h"
#include "database/DataModule.h"
#include "frame/Configuration.h"
#include "frame/ProgramSettings.h"

namespace diurna::cli {

int runDb(CliContext& context) {
    if (context.args != QStringList{QStringLiteral("init")})
        return usage(QStringLiteral("diurna-cli [--home DIR] db init"));
    auto configuration = context.configuration();
    if (!configuration)
        return fail(configuration.error());
    auto database = TDMVesp::open(configuration->home(), loadProgramSettings(*configuration));
    if (!database)
        return fail(database.error());
    printLine((*database)->location().describe());
    return kExitDone;
}

} // namespace diurna::cli
