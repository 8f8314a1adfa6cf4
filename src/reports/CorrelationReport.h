#pragma once

#include "analysis/PrintQueue.h"
#include "reports/ExaminationReport.h"

#include <vector>

namespace diurna {

// One page per queued correlation page, in queue order (TKG): the plot of the page's period
// over its segment.
class CorrelationReport : public ExaminationReport {
  public:
    CorrelationReport(const Session& session, const ViewedExamination& viewed,
                      std::vector<CorrelationPage> pages);

  private:
    std::vector<CorrelationPage> pages_;
    ReportImage* chart_ = nullptr;
};

} // namespace diurna
