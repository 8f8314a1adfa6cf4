#pragma once

#include "analysis/PrintQueue.h"
#include "reports/StandardReportSettings.h"

#include <QString>
#include <vector>

namespace diurna {

struct Session;

// The reports a composed document is made of. The curve, statistics and findings reports print
// one page per curve-queue row; the correlation and histogram reports print their queues.
enum class ComposedPart {
    Patient,
    Cv,
    Correlation,
    Curve,
    Statistics,
    Findings,
    Histogram,
    MeasurementList,
    Interpretation, // the guideline interpretation of the whole examination
    Comparison      // the patient's examinations side by side
};

// The segment every queued row carries: the examination and the viewer's shown-from/shown-to.
struct ComposedSegment {
    int vizsAz = 0;
    double from = 0;
    double to = 0;
};

// The curve option set n (1 to 7) of the standard report's curve choices: comments; MAP;
// hourly averages; comments and MAP; MAP and hourly averages; comments and hourly averages; all.
CurveOptions standardCurveOptions(int set, int mode);

// Appends the standard report's rows to the queues, after what they hold: the statistics row
// (no options) and the findings row (comments), the chosen correlations, the chosen curves
// (the seventh set of view mode 0 only without the statistics) and the chosen histograms.
void appendStandardQueues(PrintQueues& queues, const StandardReportSettings& settings,
                          const ComposedSegment& segment);

// The one report that prints the curve-queue rows: curves when any is chosen, else the
// statistics, else the findings; nothing when none of them is on.
std::optional<ComposedPart> standardCurvePart(const StandardReportSettings& settings);

// The standard report's documents in print and preview order, and in the order of its PDF file.
std::vector<ComposedPart> standardParts(const StandardReportSettings& settings);
std::vector<ComposedPart> standardPdfParts(const StandardReportSettings& settings);

// The lines of the standard tab's list.
QStringList standardPartNames(const Session& session, const StandardReportSettings& settings);

// Every page the program can print of the segment: 48 curve rows (view mode, then period, then
// the six option sets), 4 correlation rows and 16 histogram rows.
PrintQueues fullReportQueues(const ComposedSegment& segment);
std::vector<ComposedPart> fullReportParts();

// The options tab's choices, in the order its document prints them.
struct ComposedOptions {
    bool patient = true;
    bool cv = true;
    bool curve = false;
    bool correlation = false;
    bool histogram = false;
    bool measurementList = true;
    bool interpretation = false;
    bool comparison = false;
};
std::vector<ComposedPart> optionParts(const ComposedOptions& options);

} // namespace diurna
