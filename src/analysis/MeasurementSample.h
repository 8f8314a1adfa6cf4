#pragma once

#include "examinations/PeriodKind.h"

#include <QString>
#include <QtGlobal>

namespace diurna {

// A comment longer than this is cut wherever the analysis keeps it (the column holds 30).
inline constexpr int kCommentLimit = 30;

// One measurement of the analysis series (t_MeresAdat): a successful automatic or manual
// measurement, valid or not, as every statistic, curve and histogram reads it.
struct MeasurementSample {
    double time = 0; // day count, wall clock
    quint16 sys = 0;
    quint16 dia = 0;
    quint16 map = 0;
    quint16 pulse = 0;
    // Awake or asleep by the awake flag at loading, special when taken in the protocol's special
    // interval; a day-period change moves the awake flag only.
    PeriodKind measurementClass = PeriodKind::Awake;
    bool valid = true;
    bool awake = true;
    // Taken on the patient's demand rather than by the schedule; statistics count it, the
    // guideline interpretation does not.
    bool manual = false;
    QString comment;
};

} // namespace diurna
