#pragma once

#include "device/AnswerKind.h"
#include "device/records/MeasurementRecord.h"

namespace diurna {

// The one-character class of a measurement: "A" planned, "M" outside the plan, "P" the
// patient's mark, "?" / "!" a failed measurement with its code inside / outside the plan,
// "-" nothing measured, and the monitor's error marks.
char eventLetter(const MeasurementRecord& record);

// The code of an event ("?" and "!"): the block family writes it as two decimal digits in the
// two nibbles of the byte (0x25 is 25), the hex family as the byte value.
int eventCode(const MeasurementRecord& record, AnswerKind family);

} // namespace diurna
