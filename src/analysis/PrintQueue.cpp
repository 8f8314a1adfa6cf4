#include "analysis/PrintQueue.h"

namespace diurna {

void PrintQueues::add(const QueuedPage& page) {
    if (const auto* curve = std::get_if<CurvePage>(&page))
        curves.push_back(*curve);
    else if (const auto* correlation = std::get_if<CorrelationPage>(&page))
        correlations.push_back(*correlation);
    else
        histograms.push_back(std::get<HistogramPage>(page));
}

int PrintQueues::count(PrintQueueKind kind) const {
    switch (kind) {
    case PrintQueueKind::Curve:
        return static_cast<int>(curves.size());
    case PrintQueueKind::Correlation:
        return static_cast<int>(correlations.size());
    case PrintQueueKind::Histogram:
        return static_cast<int>(histograms.size());
    }
    return 0;
}

} // namespace diurna
