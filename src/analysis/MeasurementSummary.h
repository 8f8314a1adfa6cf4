#pragma once

#include "analysis/MeasurementList.h"

#include <QString>
#include <vector>

namespace diurna {

struct Session;

// One row of the summary page: what was counted and how many.
struct SummaryRow {
    QString label;
    int value = 0;
};

// All attempts, successful automatic and manual readings, attempts marked as failed, failed
// automatic and manual measurements, patient events; labels fitted into 32 characters.
std::vector<SummaryRow> summaryRows(const MeasurementCounters& counters, const Session& session);

// The share of failed attempts among all attempts, to the nearest per cent: "12 %"; "100 %"
// when there was no attempt at all.
QString errorPercentText(const MeasurementCounters& counters);

// A text fitted into a caption of `width` characters: whole when it fits, otherwise cut with its
// last three characters replaced by "...".
QString fittedText(const QString& text, int width);

} // namespace diurna
