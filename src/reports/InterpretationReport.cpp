#include "reports/InterpretationReport.h"

#include "analysis/InterpretationFields.h"
#include "frame/Session.h"
#include "frame/WallClock.h"
#include "reports/Report.h"
#include "reports/ReportPageFrame.h"
#include "reports/TextMeasure.h"

#include <algorithm>

namespace diurna {
namespace {

constexpr double kLineHeight = 16;
constexpr double kIndent = 18;
constexpr double kGap = 10;
const ReportFont kText{10};
const ReportFont kSection{11, true};

// One printed line: a section title, or a caption with its value.
struct PrintedLine {
    bool section = false;
    QString caption;
    QString value;
};

std::vector<PrintedLine> printedLines(const std::vector<InterpretationSection>& sections) {
    std::vector<PrintedLine> lines;
    for (const InterpretationSection& section : sections) {
        lines.push_back({true, section.title, {}});
        for (const InterpretationField& field : section.fields)
            lines.push_back({false, field.label, field.value});
    }
    return lines;
}

// Values start after the widest caption, but leave them at least a third of the width.
double valueColumn(const std::vector<PrintedLine>& lines, double width) {
    double widest = 0;
    for (const PrintedLine& line : lines) {
        if (!line.section)
            widest = std::max(widest, kIndent + textMeasure::width(kText, line.caption));
    }
    return std::min(widest + kGap, width * 0.6);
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

    const std::vector<PrintedLine> lines =
        printedLines(interpretationSections(interpretation, session));
    const double width = report.bandWidth();
    const double values = valueColumn(lines, width);
    ReportBand& band = report.addBand(BandKind::Detail, kLineHeight);
    ReportLabel& caption = band.addLabel(QRectF(0, 0, 0, kLineHeight));
    // A long value (the quality line with its reasons) wraps within the value column.
    ReportMemo& value = band.addMemo(QRectF(values, 0, width - values, kLineHeight), {}, kText);
    value.stretch = true;
    band.beforePrint = [&](ReportBand&) {
        const PrintedLine& line = lines.at(size_t(report.detailIndex()));
        const double top = line.section && report.detailIndex() > 0 ? 6 : 0;
        caption.text = line.caption;
        caption.font = line.section ? kSection : kText;
        caption.autoSize = line.section;
        caption.rect = QRectF(line.section ? 0 : kIndent, top, 0, kLineHeight);
        if (!line.section)
            caption.rect.setRight(values - kGap / 2);
        value.text = line.value;
        value.rect.moveTop(top);
        band.height = kLineHeight + top;
        return true;
    };
    report.setDetailCount(static_cast<int>(lines.size()));
    return report.prepare();
}

} // namespace diurna
