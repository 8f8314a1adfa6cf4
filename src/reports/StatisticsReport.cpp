#include "reports/StatisticsReport.h"

#include "frame/Session.h"

namespace diurna {
namespace {

constexpr double kStatisticsChartHeight = 400;

} // namespace

StatisticsReport::StatisticsReport(const Session& session, const ViewedExamination& viewed,
                                   std::vector<CurvePage> pages)
    : ExaminationReport(session, viewed, session.text(199, "Statistics")),
      pages_(std::move(pages)) {
    ReportBand& band = report_.addBand(BandKind::Detail, 0);
    band.newPageBefore = true;
    page_ = std::make_unique<StatisticsPage>(band, 4, report_.bandWidth(), kStatisticsChartHeight,
                                             texts_);
    band.height = 4 + page_->height();
    report_.setDetailCount(static_cast<int>(pages_.size()));
    band.beforePrint = [this](ReportBand&) {
        page_->fill(viewed_, pages_.at(static_cast<size_t>(report_.detailIndex())));
        return true;
    };
}

} // namespace diurna
