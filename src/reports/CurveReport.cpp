#include "reports/CurveReport.h"

#include "analysis/ViewedExamination.h"
#include "frame/Session.h"
#include "reports/ChartPages.h"
#include "reports/SegmentStatistics.h"

namespace diurna {
namespace {

constexpr double kCurveHeight = 480;
constexpr double kCorrelationSide = 640;
constexpr double kHistogramHeight = 330;
constexpr double kHistogramGap = 10;

QSize pictureSize(const QRectF& rect) {
    return rect.size().toSize();
}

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
    placeCurve(*chart_, segment, page.options, texts_.charts, pictureSize(chart_->rect));
    return true;
}

CorrelationReport::CorrelationReport(const Session& session, const ViewedExamination& viewed,
                                     std::vector<CorrelationPage> pages)
    : ExaminationReport(session, viewed, session.text(197, "Correlation")),
      pages_(std::move(pages)) {
    const double left = (report_.bandWidth() - kCorrelationSide) / 2;
    ReportBand& band = report_.addBand(BandKind::Detail, kCorrelationSide + 10);
    band.newPageBefore = true;
    chart_ = &band.addImage(QRectF(left, 10, kCorrelationSide, kCorrelationSide));
    report_.setDetailCount(static_cast<int>(pages_.size()));
    band.beforePrint = [this](ReportBand&) {
        const CorrelationPage& page = pages_.at(static_cast<size_t>(report_.detailIndex()));
        placeCorrelation(*chart_, SegmentView(viewed_, page.from, page.to), page.period,
                         texts_.charts, pictureSize(chart_->rect));
        return true;
    };
}

HistogramReport::HistogramReport(const Session& session, const ViewedExamination& viewed,
                                 std::vector<HistogramPage> pages, bool numbered)
    : ExaminationReport(session, viewed, session.text(198, "Histogram")), pages_(std::move(pages)),
      numbered_(numbered) {
    const double half = (report_.bandWidth() - kHistogramGap) / 2;
    ReportBand& band = report_.addBand(BandKind::Detail, kHistogramHeight + 30);
    for (int side = 0; side < 2; ++side) {
        const double left = side * (half + kHistogramGap);
        numbers_[side] = &band.addLabel(QRectF(left, 6, 40, 18), {}, ReportFont{11, true});
        charts_[side] = &band.addImage(QRectF(left, 26, half, kHistogramHeight));
    }
    report_.setDetailCount(static_cast<int>((pages_.size() + 1) / 2));
    band.beforePrint = [this](ReportBand&) { return printBand(); };
}

bool HistogramReport::printBand() {
    for (int side = 0; side < 2; ++side) {
        const size_t index = static_cast<size_t>(report_.detailIndex()) * 2 + side;
        const bool shown = index < pages_.size();
        charts_[side]->visible = shown;
        numbers_[side]->visible = shown && numbered_;
        if (!shown)
            continue;
        const HistogramPage& page = pages_[index];
        numbers_[side]->text = QString::number(index + 1);
        placeHistogram(*charts_[side], SegmentView(viewed_, page.from, page.to), page,
                       texts_.charts, pictureSize(charts_[side]->rect));
    }
    return true;
}

} // namespace diurna
