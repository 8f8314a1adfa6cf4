#include "app/cli/Commands.h"
#include "database/DatabaseInit.h"
#include "frame/Configuration.h"
#include "frame/ProgramSettings.h"

namespace diurna::cli {

// Creates the embedded database, or on a shared server creates and upgrades the tables as the
// configured group role; the program itself never does the latter.
int runDb(CliContext& context) {
    if (context.args != QStringList{QStringLiteral("init")})
        return usage(QStringLiteral("diurna-cli [--home DIR] db init"));
    auto configuration = context.configuration();
    if (!configuration)
        return fail(configuration.error());
    auto location = initializeDatabase(configuration->home(), loadProgramSettings(*configuration));
    if (!location)
        return fail(location.error());
    printLine(location->describe());
    return kExitDone;
}

} // namespace diurna::cli
