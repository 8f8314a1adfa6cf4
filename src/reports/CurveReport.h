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
