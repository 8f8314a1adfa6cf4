#include "app/cli/Commands.h"
#include "device/records/StampText.h"

namespace diurna::cli {

int runStamp(CliContext& context) {
    const QString usageText = QStringLiteral("diurna-cli stamp \"YYYY-MM-DD HH:MM\"");
    if (context.args.size() != 1)
        return usage(usageText);
    const auto stamp = parseStampText(context.args.front());
    if (!stamp)
        return usage(usageText);
    printLine(QString::number(*stamp));
    return kExitDone;
}

} // namespace diurna::cli
