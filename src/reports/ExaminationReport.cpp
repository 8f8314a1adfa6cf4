#include "reports/ExaminationReport.h"

namespace diurna {

ExaminationReport::ExaminationReport(const Session& session, const ViewedExamination& viewed,
                                     const QString& title)
    : session_(session), viewed_(viewed), texts_(ExaminationReportTexts::of(session, viewed)),
      frame_(report_) {
    texts_.frame.title = title;
    frame_.fill(texts_.frame);
}

} // namespace diurna
