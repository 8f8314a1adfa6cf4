#pragma once

#include "device/records/ExamRecord.h"
#include "device/records/IdentificationRecord.h"
#include "examinations/MeasurementPlan.h"

#include <cstdint>

namespace diurna {

// The exam record a programming sends for `plan`: format 2, first-measurement and plan-start
// stamps at the plan's start, the plan's periods and intervals, mode byte 1, the maximum cuff
// pressure of pressure index 4, and the examination's key.
ExamRecord examRecordForPlan(const MeasurementPlan& plan, int32_t examKey);

// A programming sends no texts and the device number of a monitor not yet read.
IdentificationRecord identificationForProgramming();

} // namespace diurna
