#pragma once

#include "analysis/PrintQueue.h"
#include "reports/ExaminationReport.h"

#include <vector>

namespace diurna {

// The queued histograms two side by side per band, in queue order (THG): the last band of an
// odd queue has its right half empty. With numbering on, each histogram carries its place in
// the queue.
class HistogramReport : public ExaminationReport {
  public:
    HistogramReport(const Session& session, const ViewedExamination& viewed,
                    std::vector<HistogramPage> pages, bool numbered);

  private:
    bool printBand();

    std::vector<HistogramPage> pages_;
    bool numbered_;
    ReportImage* charts_[2] = {};
    ReportLabel* numbers_[2] = {};
};

} // namespace diurna
