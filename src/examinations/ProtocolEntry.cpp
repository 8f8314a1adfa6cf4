/*
 * Turns the text of the protocol set-up into a MeasurementPlan, or reports the first required
 * field that is absent or unparsable, checking in the same order as the ProtocolField values.
 */
#include "examinations/ProtocolEntry.h"

#include "device/records/StampText.h"
#include "examinations/WallClockStamp.h"

namespace diurna {
namespace {

// Minutes as a whole number after trimming; 0 passes, while a negative value or a non-number gives
// nothing.
std::optional<int> minutes(const QString& text) {
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (!ok || value < 0)
        return std::nullopt;
    return value;
}

} // namespace

ProtocolCheck checkProtocol(const ProtocolEntry& entry) {
    const auto awake = parseDayTime(entry.awakeStart);
    const auto asleep = parseDayTime(entry.asleepStart);
    const auto awakeInterval = minutes(entry.awakeInterval);
    const auto asleepInterval = minutes(entry.asleepInterval);
    const auto hours = minutes(entry.hours);
    // Special fields holding only spaces do not switch the special period on, since each is
    // trimmed first.
    const bool special = entry.specialTicked || !entry.specialStart.trimmed().isEmpty() ||
                         !entry.specialEnd.trimmed().isEmpty() ||
                         !entry.specialInterval.trimmed().isEmpty();
    const auto specialStart = parseDayTime(entry.specialStart);
    const auto specialEnd = parseDayTime(entry.specialEnd);
    const auto specialInterval = minutes(entry.specialInterval);

    ProtocolCheck check;
    // Only the first failure is reported: with the awake start empty and the length "0", the
    // result names AwakeStart.
    if (!awake)
        check.missing = ProtocolField::AwakeStart;
    else if (!asleep)
        check.missing = ProtocolField::AsleepStart;
    else if (!awakeInterval)
        check.missing = ProtocolField::AwakeInterval;
    else if (!asleepInterval)
        check.missing = ProtocolField::AsleepInterval;
    else if (!hours || *hours < 1)
        check.missing = ProtocolField::Length;
    else if (special && !specialStart)
        check.missing = ProtocolField::SpecialStart;
    else if (special && !specialEnd)
        check.missing = ProtocolField::SpecialEnd;
    else if (special && !specialInterval)
        check.missing = ProtocolField::SpecialInterval;
    // On failure the plan stays empty.
    if (check.missing != ProtocolField::None)
        return check;

    MeasurementPlan plan;
    plan.start = stampOfWallClock(entry.start);
    plan.hours = *hours;
    plan.awakeStart = *awake;
    plan.asleepStart = *asleep;
    plan.awakeInterval = *awakeInterval;
    plan.asleepInterval = *asleepInterval;
    plan.specialOn = special;
    // The special values are read only here, where the checks above have proved them present.
    if (special) {
        plan.specialStart = *specialStart;
        plan.specialEnd = *specialEnd;
        plan.specialInterval = *specialInterval;
    }
    check.plan = plan;
    return check;
}

} // namespace diurna
