#pragma once

#include "analysis/Interpretation.h"
#include "analysis/PrintQueue.h"
#include "reports/ExaminationReport.h"
#include "reports/StatisticsPage.h"

#include <memory>
#include <vector>

namespace diurna {

// The page a physician signs (TfrmStLelet): per queued curve page the patient's and the
// physician's particulars, the statistics page, the summary of the guideline interpretation of
// the whole examination, and the newest dated entry of the conclusion.
class FindingsReport : public ExaminationReport {
  public:
    FindingsReport(const Session& session, const ViewedExamination& viewed,
                   std::vector<CurvePage> pages, const QString& conclusion,
                   const Interpretation& interpretation);

  private:
    struct Line {
        ReportLabel* caption;
        ReportLabel* text;
    };
    // The patient's and the physician's particulars side by side; returns the lines they take.
    int addSections(ReportBand& band);
    void addInterpretation(const Interpretation& interpretation);
    Line addLine(ReportBand& band, double left, int row, const QString& caption,
                 const QString& text);

    std::vector<CurvePage> pages_;
    std::unique_ptr<StatisticsPage> page_;
};

} // namespace diurna
