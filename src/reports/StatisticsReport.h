#pragma once

#include "analysis/PrintQueue.h"
#include "reports/ExaminationReport.h"
#include "reports/StatisticsPage.h"

#include <memory>
#include <vector>

namespace diurna {

// One statistics page per queued curve page, in queue order (TfrmStatistics).
class StatisticsReport : public ExaminationReport {
  public:
    StatisticsReport(const Session& session, const ViewedExamination& viewed,
                     std::vector<CurvePage> pages);

  private:
    std::vector<CurvePage> pages_;
    std::unique_ptr<StatisticsPage> page_;
};

} // namespace diurna
