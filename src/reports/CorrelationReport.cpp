#include "reports/CorrelationReport.h"

#include "analysis/ViewedExamination.h"
#include "frame/Session.h"
#include "reports/ChartPages.h"
#include "reports/SegmentStatistics.h"

namespace diurna {
namespace {

constexpr double kCorrelationSide = 640;

} // namespace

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
                         texts_.charts, chart_->rect.size().toSize());
        return true;
    };
}

} // namespace diurna
