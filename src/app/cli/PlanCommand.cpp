/*
 * Prints the measurement times described by the plan options, one per line, without using the
 * device or the database. If no plan option is given, one is malformed, or an extra word remains,
 * the usage text is printed, preceded by the parse error when there is one.
 */
#include "app/cli/Commands.h"
#include "app/cli/PlanArguments.h"
#include "device/records/StampText.h"
#include "examinations/MeasurementTimes.h"

namespace diurna::cli {

int runPlan(CliContext& context) {
    const QString usageText = QStringLiteral("diurna-cli plan ") + QLatin1String(kPlanUsage);
    QStringList args = context.args;
    auto plan = takePlanArguments(args);
    if (!plan || !*plan || !args.isEmpty())
        return usage((plan ? QString() : plan.error() + QLatin1Char('\n')) + usageText);
    for (MinuteStamp stamp : measurementTimes(**plan))
        printLine(formatStamp(stamp));
    return kExitDone;
}

} // namespace diurna::cli
