#include "risk/CvReportPage.h"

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
constexpr double kUnitGap = 5;
const ReportFont kText{10};
const ReportFont kHeading{10, true};
const ReportFont kSection{11, true};

const ReportFont& fontOf(const CvReportLine& line, bool last) {
    // The risk line closes the page in bold.
    if (!line.heading)
        return last ? kHeading : kText;
    return line.level == 0 ? kSection : kHeading;
}

// Where the values start: after the widest caption that has a value, but never so far right
// that a value and its unit lack the room.
double valueColumn(const std::vector<CvReportLine>& lines, double width) {
    double widest = 0;
    for (const CvReportLine& line : lines) {
        if (line.heading || line.value.isEmpty())
            continue;
        widest = std::max(widest, line.level * kIndent + textMeasure::width(kText, line.caption));
    }
    return std::min(widest + kGap, width * 0.62);
}

} // namespace

ReportDocument cvReportDocument(const Session& session, const CvReportContent& content,
                                const QDateTime& printDate) {
    Report report;
    ReportPageFrame frame(report);
    PageFrameTexts texts = PageFrameTexts::of(session, content.title, content.physicianText,
                                              content.patientText, content.birthDateText);
    frame.fill(texts);
    report.setPrintDate(printDate.isValid() ? printDate : wallClockNow());

    const double width = report.bandWidth();
    const double values = valueColumn(content.lines, width);
    ReportBand& band = report.addBand(BandKind::Detail, kLineHeight);
    ReportLabel& caption = band.addLabel(QRectF(0, 0, 0, kLineHeight));
    ReportLabel& value = band.addLabel(QRectF(values, 0, 0, kLineHeight), {}, kText);
    ReportLabel& unit = band.addLabel(QRectF(values, 0, 0, kLineHeight), {}, kText);
    const std::vector<CvReportLine>& lines = content.lines;
    band.beforePrint = [&](ReportBand&) {
        const CvReportLine& line = lines.at(size_t(report.detailIndex()));
        // A section opens with a little room above it.
        const double top = line.heading && line.level == 0 && report.detailIndex() > 0 ? 4 : 0;
        caption.text = line.caption;
        caption.font = fontOf(line, size_t(report.detailIndex()) + 1 == lines.size());
        caption.rect = QRectF(line.level * kIndent, top, 0, kLineHeight);
        // A caption with a value stops short of the value column; a line of its own (a section,
        // the risk line) has the whole width.
        caption.autoSize = line.value.isEmpty();
        if (!caption.autoSize)
            caption.rect.setRight(values - kGap / 2);
        value.text = line.value;
        value.rect.moveTop(top);
        unit.text = line.unit;
        unit.rect.moveTop(top);
        unit.rect.moveLeft(value.laidOutRight() + (line.value.isEmpty() ? 0 : kUnitGap));
        band.height = kLineHeight + top;
        return true;
    };
    report.setDetailCount(static_cast<int>(lines.size()));
    return report.prepare();
}

} // namespace diurna
