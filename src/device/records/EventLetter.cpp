#include "device/records/EventLetter.h"

namespace diurna {
namespace {

// The letter of a measurement that failed with an error code (flag 64), by its code.
char errorLetter(uint8_t code) {
    switch (code) {
    case 2:
        return ']';
    case 3:
        return '[';
    case 4:
        return '\'';
    case 5:
        return '*';
    case 6:
        return '"';
    case 7:
        return '+';
    default:
        return kUnknownErrorLetter;
    }
}

} // namespace

char eventLetter(const MeasurementRecord& r) {
    using F = MeasurementRecord;
    if (r.has(F::kNothingMeasured))
        return '-';
    if (r.has(F::kEventWithCode))
        return r.has(F::kPlanned) ? '?' : '!';
    if (r.has(F::kEventMark))
        return 'P';
    // A failed measurement carries its error code where a reading keeps its pressures: taken
    // for a planned or a manual reading it would read as code/code mmHg.
    if (r.has(F::kMeasurementError))
        return errorLetter(r.diastolic);
    if (r.has(F::kPlanned))
        return 'A';
    return 'M';
}

int eventCode(const MeasurementRecord& r, AnswerKind family) {
    if (family == AnswerKind::Hex)
        return r.pulse;
    return (r.pulse >> 4) * 10 + (r.pulse & 0x0F);
}

} // namespace diurna
