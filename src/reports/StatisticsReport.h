#pragma once

#include "analysis/PrintQueue.h"
#include "reports/ExaminationReport.h"
#include "reports/StatisticsBlock.h"

#include <array>
#include <memory>
#include <vector>

namespace diurna {

struct SegmentView;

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

// One statistics page per queued curve page, in queue order (TfrmStatistics).
class StatisticsReport : public ExaminationReport {
  public:
    StatisticsReport(const Session& session, const ViewedExamination& viewed,
                     std::vector<CurvePage> pages);

  private:
    std::vector<CurvePage> pages_;
    std::unique_ptr<StatisticsPage> page_;
};

// The page a physician signs (TfrmStLelet): per queued curve page the patient's and the
// physician's particulars, the statistics page, and the newest dated entry of the conclusion.
class FindingsReport : public ExaminationReport {
  public:
    FindingsReport(const Session& session, const ViewedExamination& viewed,
                   std::vector<CurvePage> pages, const QString& conclusion);

  private:
    struct Line {
        ReportLabel* caption;
        ReportLabel* text;
    };
    // The patient's and the physician's particulars side by side; returns the lines they take.
    int addSections(ReportBand& band);
    Line addLine(ReportBand& band, double left, int row, const QString& caption,
                 const QString& text);

    std::vector<CurvePage> pages_;
    std::unique_ptr<StatisticsPage> page_;
};

} // namespace diurna
