/*
 * Converts a measurement plan to and from the plan record field by field. The length and the
 * intervals are narrowed to 16 bits on the way out.
 */
#include "examinations/MeasurementPlan.h"

namespace diurna {

PlanRecord MeasurementPlan::toRecord() const {
    PlanRecord record;
    record.present = present ? 1 : 0;
    record.start = start;
    record.hours = static_cast<uint16_t>(hours);
    record.awakeStart = awakeStart;
    record.asleepStart = asleepStart;
    // The special times travel only with a special period.
    if (specialOn) {
        record.specialStart = specialStart;
        record.specialEnd = specialEnd;
    }
    record.awakeInterval = static_cast<uint16_t>(awakeInterval);
    record.asleepInterval = static_cast<uint16_t>(asleepInterval);
    record.specialInterval = static_cast<uint16_t>(specialInterval);
    record.specialOn = specialOn;
    return record;
}

MeasurementPlan MeasurementPlan::fromRecord(const PlanRecord& record) {
    MeasurementPlan plan;
    // Any nonzero byte reads as present.
    plan.present = record.present != 0;
    plan.start = record.start;
    plan.hours = record.hours;
    plan.awakeStart = record.awakeStart;
    plan.asleepStart = record.asleepStart;
    plan.specialOn = record.specialOn;
    plan.specialStart = record.specialStart;
    plan.specialEnd = record.specialEnd;
    plan.awakeInterval = record.awakeInterval;
    plan.asleepInterval = record.asleepInterval;
    plan.specialInterval = record.specialInterval;
    return plan;
}

} // namespace diurna
