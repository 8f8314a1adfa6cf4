#pragma once

#include "analysis/AnalysisPeriod.h"
#include "analysis/CurveOptions.h"
#include "analysis/Histogram.h"

#include <variant>
#include <vector>

namespace diurna {

// Pages queued for printing: each freezes the examination, the segment (from, to) and the
// choices on view when it was queued, so that the printed page shows what the screen showed.
struct CurvePage {
    int vizsAz = 0;
    double from = 0;
    double to = 0;
    AnalysisPeriod period = AnalysisPeriod::All; // of the statistics printed with the curve
    CurveOptions options;
    friend bool operator==(const CurvePage&, const CurvePage&) = default;
};

struct CorrelationPage {
    int vizsAz = 0;
    double from = 0;
    double to = 0;
    AnalysisPeriod period = AnalysisPeriod::All;
    friend bool operator==(const CorrelationPage&, const CorrelationPage&) = default;
};

struct HistogramPage {
    int vizsAz = 0;
    double from = 0;
    double to = 0;
    AnalysisPeriod period = AnalysisPeriod::All;
    HistogramQuantity quantity = HistogramQuantity::Sys;
    friend bool operator==(const HistogramPage&, const HistogramPage&) = default;
};

using QueuedPage = std::variant<CurvePage, CorrelationPage, HistogramPage>;

enum class PrintQueueKind { Curve, Correlation, Histogram };

// The three print queues as values, pages in queue order: the windows keep theirs in the
// database (one workstation's rows), the command line builds its own in memory; the reports
// print from either the same way.
struct PrintQueues {
    std::vector<CurvePage> curves;
    std::vector<CorrelationPage> correlations;
    std::vector<HistogramPage> histograms;

    void add(const QueuedPage& page);
    int count(PrintQueueKind kind) const;
    bool isEmpty() const { return curves.empty() && correlations.empty() && histograms.empty(); }
    friend bool operator==(const PrintQueues&, const PrintQueues&) = default;
};

} // namespace diurna
