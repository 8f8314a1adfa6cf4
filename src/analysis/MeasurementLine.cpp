/*
 * Turns one measurement-list entry into a table row: the serial gets a star inside the special
 * interval, values are formatted for display, and the comment is fitted to 23 characters. Each
 * pressure is flagged when it exceeds the awake or asleep threshold that matches the entry's
 * period.
 */
#include "analysis/MeasurementLine.h"

#include "analysis/MeasurementSummary.h"
#include "analysis/ViewedExamination.h"

namespace diurna {
namespace {

constexpr int kCommentWidth = 23;

} // namespace

MeasurementLine measurementLine(const MeasurementListEntry& entry, const ViewedExamination& viewed,
                                const QString& errorWord) {
    MeasurementLine line;
    line.serial = entry.serial;
    if (viewed.inSpecialInterval(entry.timeOfDay))
        line.serial += QLatin1Char('*');
    line.time = entry.timeOfDay;
    line.sys = shownValue(entry.sys);
    line.dia = shownValue(entry.dia);
    line.map = shownValue(entry.map);
    line.pp = shownValue(entry.pp);
    line.pulse = shownPulse(entry);
    line.status = shownStatus(entry, errorWord);
    line.comment = fittedText(entry.comment, kCommentWidth);
    line.awake = entry.awake;
    line.valid = entry.valid;
    const ThresholdSet& t = viewed.thresholds();
    // The comparison is strict, so a value equal to the threshold is not flagged. Text that does
    // not parse gives 0 and is flagged only against a negative threshold.
    line.sysAbove = entry.sys.toInt() > (entry.awake ? t.sysAwake : t.sysAsleep);
    line.diaAbove = entry.dia.toInt() > (entry.awake ? t.diaAwake : t.diaAsleep);
    return line;
}

} // namespace diurna
