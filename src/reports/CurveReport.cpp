#include "reports/CurveReport.h"

#include "analysis/ViewedExamination.h"
#include "frame/Session.h"
#include "reports/ChartPages.h"
#include "reports/SegmentStatistics.h"

namespace diurna {
namespace {

constexpr double kCurveHeight = 480;

} // namespace

CurveReport::CurveReport(const Session& session, const ViewedExamination& viewed,
                         std::vector<CurvePage> pages)
    : ExaminationReport(session, viewed, session.text(196, "Blood pressure curve")),
      pages_(std::move(pages)) {
    const double width = report_.bandWidth();
    ReportBand& band =
        report_.addBand(BandKind::Detail, kCurveHeight + 30 + StatisticsBlock::kHeight);
    band.newPageBefore = true;
    chart_ = &band.addImage(QRectF(0, 4, width, kCurveHeight));
    caption_ = &band.addLabel(QRectF(0, kCurveHeight + 12, width, 18), {}, ReportFont{10, true});
    caption_->autoSize = false;
    block_ = std::make_unique<StatisticsBlock>(band, QPointF(0, kCurveHeight + 32), texts_);
    report_.setDetailCount(static_cast<int>(pages_.size()));
    band.beforePrint = [this](ReportBand&) { return printPage(); };
}

bool CurveReport::printPage() {
    const CurvePage& page = pages_.at(static_cast<size_t>(report_.detailIndex()));
    const SegmentView segment(viewed_, page.from, page.to);
    caption_->text = texts_.statistics + QStringLiteral(" ( ") +
                     texts_.charts.periodName(page.period) + QStringLiteral(" )");
    const StatisticsResult result = segment.statistics(page.period);
    block_->setTitle(texts_.charts.periodName(page.period));
    block_->fill(result, result.noDayNight);
    placeCurve(*chart_, segment, page.options, texts_.charts, chart_->rect.size().toSize());
    return true;
}

} // namespace diurna
