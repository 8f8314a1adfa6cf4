#include "reports/InterpretationReport.h"

#include "analysis/InterpretationFields.h"
#include "frame/Session.h"
#include "frame/WallClock.h"
#include "reports/CaptionedLines.h"
#include "reports/Report.h"
#include "reports/ReportPageFrame.h"

namespace diurna {
namespace {

std::vector<CaptionedLine> printedLines(const std::vector<InterpretationSection>& sections) {
    std::vector<CaptionedLine> lines;
    for (const InterpretationSection& section : sections) {
        lines.push_back({true, section.title, {}});
        for (const InterpretationField& field : section.fields)
            lines.push_back({false, field.label, field.value});
    }
    return lines;
}

} // namespace

ReportDocument interpretationReportDocument(const Session& session,
                                            const Interpretation& interpretation,
                                            const ReportSubject& subject,
                                            const QDateTime& printDate) {
    Report report;
    ReportPageFrame frame(report);
    frame.fill(PageFrameTexts::of(session, session.text(1069, "Guideline interpretation"),
                                  subject.physicianText, subject.patientText,
                                  subject.birthDateText));
    report.setPrintDate(printDate.isValid() ? printDate : wallClockNow());

    addCaptionedLines(report, printedLines(interpretationSections(interpretation, session)),
                      {.widestCaptionShare = 0.6, .sectionGap = 6});
    return report.prepare();
}

} // namespace diurna
