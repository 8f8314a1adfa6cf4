#pragma once

#include "analysis/PrintQueue.h"
#include "reports/ExaminationReportTexts.h"
#include "reports/StatisticsBlock.h"

#include <array>
#include <memory>

namespace diurna {

class ViewedExamination;

// The statistics page of a queued curve page, laid out in a band: the curve of the segment
// with the page's options, and four blocks with the statistics of all data, awake, asleep and
// special over that segment. The statistics and the findings report print it.
class StatisticsPage {
  public:
    StatisticsPage(ReportBand& band, double top, double width, double chartHeight,
                   const ExaminationReportTexts& texts);

    double height() const;
    void fill(const ViewedExamination& viewed, const CurvePage& page);

    const StatisticsBlock& block(AnalysisPeriod period) const {
        return *blocks_[static_cast<size_t>(period)];
    }

  private:
    const ExaminationReportTexts& texts_;
    double chartHeight_;
    ReportImage* chart_ = nullptr;
    std::array<std::unique_ptr<StatisticsBlock>, 4> blocks_;
};

} // namespace diurna
