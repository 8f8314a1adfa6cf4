#include "device/records/EventLetter.h"

namespace diurna {

char eventLetter(const MeasurementRecord& r) {
    using F = MeasurementRecord;
    if (r.has(F::kNothingMeasured))
        return '-';
    if (r.has(F::kEventWithCode))
        return r.has(F::kPlanned) ? '?' : '!';
    if (r.has(F::kEventMark))
        return 'P';
    if (r.has(F::kPlanned))
        return 'A';
    if (r.has(F::kMeasurementError)) {
        switch (r.diastolic) {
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
            break;
        }
    }
    return 'M';
}

int eventCode(const MeasurementRecord& r, AnswerKind family) {
    if (family == AnswerKind::Hex)
        return r.pulse;
    return (r.pulse >> 4) * 10 + (r.pulse & 0x0F);
}

} // namespace diurna
