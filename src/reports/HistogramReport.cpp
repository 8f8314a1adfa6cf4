#include "reports/HistogramReport.h"

#include "analysis/ViewedExamination.h"
#include "frame/Session.h"
#include "reports/ChartPages.h"
#include "reports/SegmentStatistics.h"

namespace diurna {
namespace {

constexpr double kHistogramHeight = 330;
constexpr double kHistogramGap = 10;

} // namespace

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
                       texts_.charts, charts_[side]->rect.size().toSize());
    }
    return true;
}

} // namespace diurna
