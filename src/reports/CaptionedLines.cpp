#include "reports/CaptionedLines.h"

#include "reports/Report.h"
#include "reports/TextMeasure.h"

#include <algorithm>

namespace diurna {
namespace {

constexpr double kLineHeight = 16;
constexpr double kIndent = 18;
constexpr double kGap = 10;
const ReportFont kText{10};
const ReportFont kSection{11, true};

double valueColumn(const std::vector<CaptionedLine>& lines, double width, double widestShare) {
    double widest = 0;
    for (const CaptionedLine& line : lines) {
        if (!line.section)
            widest = std::max(widest, kIndent + textMeasure::width(kText, line.caption));
    }
    return std::min(widest + kGap, width * widestShare);
}

} // namespace

void addCaptionedLines(Report& report, std::vector<CaptionedLine> lines, CaptionedLayout layout) {
    const double width = report.bandWidth();
    const double values = valueColumn(lines, width, layout.widestCaptionShare);
    const int count = static_cast<int>(lines.size());
    ReportBand& band = report.addBand(BandKind::Detail, kLineHeight);
    ReportLabel* caption = &band.addLabel(QRectF(0, 0, 0, kLineHeight));
    ReportMemo* value = &band.addMemo(QRectF(values, 0, width - values, kLineHeight), {}, kText);
    value->stretch = true;
    band.beforePrint = [&report, caption, value, values, layout,
                        lines = std::move(lines)](ReportBand& printed) {
        const CaptionedLine& line = lines.at(size_t(report.detailIndex()));
        const double top = line.section && report.detailIndex() > 0 ? layout.sectionGap : 0;
        caption->text = line.caption;
        caption->font = line.section ? kSection : kText;
        caption->autoSize = line.section;
        caption->rect = QRectF(line.section ? 0 : kIndent, top, 0, kLineHeight);
        if (!line.section)
            caption->rect.setRight(values - kGap / 2);
        value->text = line.value;
        value->rect.moveTop(top);
        printed.height = kLineHeight + top;
        return true;
    };
    report.setDetailCount(count);
}

} // namespace diurna
