#pragma once

#include "device/AnswerKind.h"
#include "device/records/MeasurementRecord.h"

namespace diurna {

// The letter of a measurement that failed with an error code no letter stands for: never a
// reading, and not stored.
inline constexpr char kUnknownErrorLetter = '#';

// The one-character class of a measurement: "A" planned, "M" outside the plan, "P" the
// patient's mark, "?" / "!" a failed measurement with its code inside / outside the plan,
// "-" nothing measured, and the monitor's error marks ("]", "[", "'", "*", the double quote,
// "+", and kUnknownErrorLetter for a code outside that table). A record with an error code is
// a failed measurement whether or not it lies in the plan.
char eventLetter(const MeasurementRecord& record);

// The code of an event ("?" and "!"): the block family writes it as two decimal digits in the
// two nibbles of the byte (0x25 is 25), the hex family as the byte value.
int eventCode(const MeasurementRecord& record, AnswerKind family);

} // namespace diurna
