#pragma once

#include "reports/ExaminationReportTexts.h"
#include "reports/Report.h"
#include "reports/ReportPageFrame.h"

namespace diurna {

class ViewedExamination;

// What every report of the examination open in the viewer shares: the report with its page
// frame filled (brand pictures, title, names, company lines), the texts of the session's
// language and the examination it prints. A report is prepared on its own or handed to a
// composite document.
class ExaminationReport {
  public:
    ExaminationReport(const Session& session, const ViewedExamination& viewed,
                      const QString& title);
    virtual ~ExaminationReport() = default;
    ExaminationReport(const ExaminationReport&) = delete;
    ExaminationReport& operator=(const ExaminationReport&) = delete;

    Report& report() { return report_; }
    ReportDocument prepare() { return report_.prepare(); }
    const QString& title() const { return texts_.frame.title; }

  protected:
    const Session& session_;
    const ViewedExamination& viewed_;
    ExaminationReportTexts texts_;
    Report report_;
    ReportPageFrame frame_;
};

} // namespace diurna
