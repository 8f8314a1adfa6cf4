/*
 * Builds the device records a programming sends: the exam record copies the plan's record form
 * field by field and adds the examination key, while the identification record is left at its
 * defaults.
 */
#include "examinations/ProgrammingRecords.h"

namespace diurna {

ExamRecord examRecordForPlan(const MeasurementPlan& plan, int32_t examKey) {
    const PlanRecord record = plan.toRecord();
    ExamRecord exam;
    exam.format = ExamRecord::kFormat;
    exam.firstStamp = record.start;
    exam.planStamp = record.start;
    exam.clockStamp = 0;
    exam.clockSeconds = 0;
    exam.planPresent = record.present;
    exam.specialOn = record.specialOn;
    exam.awakeStart = record.awakeStart;
    exam.asleepStart = record.asleepStart;
    exam.specialStart = record.specialStart;
    exam.specialEnd = record.specialEnd;
    exam.awakeInterval = record.awakeInterval;
    exam.asleepInterval = record.asleepInterval;
    exam.specialInterval = record.specialInterval;
    exam.hours = record.hours;
    exam.modeByte = 1;
    // Only the low eight bits of the plan's option fit the option byte.
    exam.optionByte = static_cast<uint8_t>(record.option);
    exam.maxCuffPressure = maxCuffPressureFor(record.pressureIndex);
    exam.examKey = examKey;
    exam.values = {1, 0, 0};
    return exam;
}

IdentificationRecord identificationForProgramming() {
    return IdentificationRecord{};
}

} // namespace diurna
