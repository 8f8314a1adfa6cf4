#pragma once

#include "analysis/PrintQueue.h"
#include "reports/ExaminationReport.h"
#include "reports/StatisticsBlock.h"

#include <memory>
#include <vector>

namespace diurna {

// One page per queued curve page, in queue order (TVG): the curve of the page's segment with
// its options, and under it the statistics of the page's period over that segment.
class CurveReport : public ExaminationReport {
  public:
    CurveReport(const Session& session, const ViewedExamination& viewed,
                std::vector<CurvePage> pages);

  private:
    bool printPage();

    std::vector<CurvePage> pages_;
    ReportImage* chart_ = nullptr;
    ReportLabel* caption_ = nullptr;
    std::unique_ptr<StatisticsBlock> block_;
};

} // namespace diurna
