#include "app/cli/Commands.h"
#include "frame/BuildConstants.h"

namespace diurna::cli {

int runVersion(CliContext& context) {
    if (!context.args.isEmpty())
        return usage(QStringLiteral("diurna-cli version"));
    printLine(QStringLiteral("diurna ") + versionInfo().fileVersion);
    return kExitDone;
}

} // namespace diurna::cli
