#include "reports/QueueReports.h"

#include "reports/CorrelationReport.h"
#include "reports/CurveReport.h"
#include "reports/HistogramReport.h"

namespace diurna {

std::unique_ptr<ExaminationReport> queueReport(const Session& session,
                                               const ViewedExamination& viewed,
                                               const PrintQueues& queues, PrintQueueKind kind,
                                               bool histogramNumbering) {
    switch (kind) {
    case PrintQueueKind::Curve:
        return std::make_unique<CurveReport>(session, viewed, queues.curves);
    case PrintQueueKind::Correlation:
        return std::make_unique<CorrelationReport>(session, viewed, queues.correlations);
    case PrintQueueKind::Histogram:
        break;
    }
    return std::make_unique<HistogramReport>(session, viewed, queues.histograms,
                                             histogramNumbering);
}

} // namespace diurna
