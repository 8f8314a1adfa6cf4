#include "app/cli/Commands.h"
#include "frame/Configuration.h"

namespace diurna::cli {

int runConfig(CliContext& context) {
    const QString usageText =
        QStringLiteral("diurna-cli [--home DIR] config get SECTION KEY\n"
                       "       diurna-cli [--home DIR] config set SECTION KEY VALUE");
    const QStringList& a = context.args;
    const bool get = a.size() == 3 && a[0] == QLatin1String("get");
    const bool set = a.size() == 4 && a[0] == QLatin1String("set");
    if (!get && !set)
        return usage(usageText);
    auto configuration = context.configuration();
    if (!configuration)
        return fail(configuration.error());
    if (get) {
        printLine(configuration->text(a[1], a[2]));
        return kExitDone;
    }
    if (auto written = configuration->write(a[1], a[2], a[3]); !written)
        return fail(written.error());
    return kExitDone;
}

} // namespace diurna::cli
