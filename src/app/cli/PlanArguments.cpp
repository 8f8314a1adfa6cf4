/*
 * Reads the measurement plan options from the argument list into a MeasurementPlan. All nine
 * options are taken out of the list before any check, so none of them is left behind even when
 * parsing stops at the first bad value. If no plan option is present, the result is an empty
 * optional. Otherwise each of the six main values must parse, and the three special-period values
 * must be given together or not at all.
 */
#include "app/cli/PlanArguments.h"

#include "app/cli/CliContext.h"
#include "device/records/StampText.h"

namespace diurna::cli {
namespace {

// The range is inclusive. With 1..48, "48" gives 48, while "49" and "x" give nullopt.
std::optional<int> number(const std::optional<QString>& text, int low, int high) {
    if (!text)
        return std::nullopt;
    bool ok = false;
    const int value = text->toInt(&ok);
    if (!ok || value < low || value > high)
        return std::nullopt;
    return value;
}

} // namespace

Expected<std::optional<MeasurementPlan>> takePlanArguments(QStringList& args) {
    const auto start = takeOption(args, QStringLiteral("--start"));
    const auto hours = takeOption(args, QStringLiteral("--hours"));
    const auto awake = takeOption(args, QStringLiteral("--awake"));
    const auto asleep = takeOption(args, QStringLiteral("--asleep"));
    const auto awakeInterval = takeOption(args, QStringLiteral("--awake-interval"));
    const auto asleepInterval = takeOption(args, QStringLiteral("--asleep-interval"));
    const auto specialStart = takeOption(args, QStringLiteral("--special-start"));
    const auto specialEnd = takeOption(args, QStringLiteral("--special-end"));
    const auto specialInterval = takeOption(args, QStringLiteral("--special-interval"));
    // Giving only special options still counts as a plan; --start is then reported as missing.
    const bool anySpecial = specialStart || specialEnd || specialInterval;
    if (!start && !hours && !awake && !asleep && !awakeInterval && !asleepInterval && !anySpecial)
        return std::optional<MeasurementPlan>();

    auto missing = [](const char* what) {
        return Failure{QStringLiteral("%1 is missing or malformed").arg(QLatin1String(what))};
    };
    MeasurementPlan plan;
    const auto startStamp = start ? parseStampText(*start) : std::nullopt;
    if (!startStamp)
        return missing("--start");
    plan.start = *startStamp;
    // The plan length must be 1 to 48 hours.
    const auto length = number(hours, 1, 48);
    if (!length)
        return missing("--hours (1 to 48)");
    plan.hours = *length;
    const auto awakeTime = awake ? parseDayTime(*awake) : std::nullopt;
    const auto asleepTime = asleep ? parseDayTime(*asleep) : std::nullopt;
    if (!awakeTime)
        return missing("--awake");
    if (!asleepTime)
        return missing("--asleep");
    plan.awakeStart = *awakeTime;
    plan.asleepStart = *asleepTime;
    // Intervals may be 0 to 999 minutes, and 0 is accepted.
    const auto awakeMinutes = number(awakeInterval, 0, 999);
    const auto asleepMinutes = number(asleepInterval, 0, 999);
    if (!awakeMinutes)
        return missing("--awake-interval");
    if (!asleepMinutes)
        return missing("--asleep-interval");
    plan.awakeInterval = *awakeMinutes;
    plan.asleepInterval = *asleepMinutes;
    if (anySpecial) {
        // A special period needs all three of its values.
        const auto from = specialStart ? parseDayTime(*specialStart) : std::nullopt;
        const auto to = specialEnd ? parseDayTime(*specialEnd) : std::nullopt;
        const auto minutes = number(specialInterval, 0, 999);
        // Any one of the three special values missing or malformed gives the same failure message.
        if (!from || !to || !minutes)
            return Failure{QStringLiteral(
                "a special period needs --special-start, --special-end and --special-interval")};
        plan.specialOn = true;
        plan.specialStart = *from;
        plan.specialEnd = *to;
        plan.specialInterval = *minutes;
    }
    return std::optional<MeasurementPlan>(plan);
}

} // namespace diurna::cli
