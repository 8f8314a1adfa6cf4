#include "reports/StatisticsPage.h"

#include "reports/ChartPages.h"
#include "reports/SegmentStatistics.h"

namespace diurna {
namespace {

constexpr double kBlockGap = 4;

} // namespace

StatisticsPage::StatisticsPage(ReportBand& band, double top, double width, double chartHeight,
                               const ExaminationReportTexts& texts)
    : texts_(texts), chartHeight_(chartHeight) {
    chart_ = &band.addImage(QRectF(0, top, width, chartHeight));
    double y = top + chartHeight + 8;
    for (auto& block : blocks_) {
        block = std::make_unique<StatisticsBlock>(band, QPointF(0, y), texts);
        y += StatisticsBlock::kHeight + kBlockGap;
    }
}

double StatisticsPage::height() const {
    return chartHeight_ + 8 + 4 * (StatisticsBlock::kHeight + kBlockGap);
}

void StatisticsPage::fill(const ViewedExamination& viewed, const CurvePage& page) {
    const SegmentView segment(viewed, page.from, page.to);
    std::array<StatisticsResult, 4> results;
    for (int p = 0; p < 4; ++p)
        results[static_cast<size_t>(p)] = segment.statistics(static_cast<AnalysisPeriod>(p));
    // Whether there is a night dip is settled by the last computation, for every block.
    const bool dipsUnknown = results.back().noDayNight;
    for (size_t p = 0; p < 4; ++p) {
        blocks_[p]->setTitle(texts_.charts.periodNames[p]);
        blocks_[p]->fill(results[p], dipsUnknown);
    }
    placeCurve(*chart_, segment, page.options, texts_.charts, chart_->rect.size().toSize());
}

} // namespace diurna
