#pragma once

#include "analysis/MeasurementList.h"
#include "analysis/ThresholdSet.h"

#include <QString>

namespace diurna {

class ViewedExamination;

// What one ordinary line of the viewer's measurement list shows: the texts of its columns and
// the marks it is drawn with.
struct MeasurementLine {
    QString serial; // with "*" after it when taken in the special interval
    QString time;
    QString sys, dia, map, pp, pulse; // "----" for a missing value
    QString status;
    QString comment; // fitted into 23 characters
    bool awake = false;
    bool valid = false;
    // Above the threshold of the line's period (strictly).
    bool sysAbove = false;
    bool diaAbove = false;
};

// `errorWord` is the status a failed measurement shows before its code (message 162).
MeasurementLine measurementLine(const MeasurementListEntry& entry, const ViewedExamination& viewed,
                                const QString& errorWord);

} // namespace diurna
