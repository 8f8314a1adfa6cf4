#include "analysis/ComparisonChart.h"
#include "analysis/ComparisonFields.h"
#include "frame/Session.h"
#include "frame/WallClock.h"
#include "reports/InterpretationReport.h"
#include "reports/Report.h"
#include "reports/ReportPageFrame.h"

#include <array>
#include <numeric>

namespace diurna {
namespace {

constexpr double kLineHeight = 16;
constexpr double kHeaderHeight = 20;
constexpr double kChartHeight = 300;
constexpr double kCellPadding = 3;
const ReportFont kText{9};
const ReportFont kHeader{9, true};
// Shares of the width, column by column; the guideline class takes the most.
constexpr std::array<double, ComparisonTable::ColumnCount> kShares{0.10, 0.10, 0.12, 0.12,
                                                                   0.12, 0.11, 0.12, 0.21};

std::array<QRectF, ComparisonTable::ColumnCount> cells(double width, double height) {
    std::array<QRectF, ComparisonTable::ColumnCount> rects;
    double left = 0;
    for (size_t c = 0; c < rects.size(); ++c) {
        const double cellWidth = kShares[c] * width;
        rects[c] = QRectF(left + kCellPadding, 2, cellWidth - 2 * kCellPadding, height - 2);
        left += cellWidth;
    }
    return rects;
}

} // namespace

ReportDocument comparisonReportDocument(const Session& session,
                                        const std::vector<ComparisonRow>& rows,
                                        const ReportSubject& subject, const QDateTime& printDate) {
    Report report;
    report.setOrientation(QPageLayout::Landscape);
    ReportPageFrame frame(report);
    frame.fill(PageFrameTexts::of(session, session.text(1065, "Examinations side by side"),
                                  subject.physicianText, subject.patientText,
                                  subject.birthDateText));
    report.setPrintDate(printDate.isValid() ? printDate : wallClockNow());

    const ComparisonTable table = comparisonTable(rows, session);
    const double width = report.bandWidth();

    ReportBand& header = report.addBand(BandKind::ColumnHeader, kHeaderHeight);
    header.background = QColor(0xE0, 0xE0, 0xE0);
    const auto headerCells = cells(width, kHeaderHeight);
    // A header longer than its column (in Hungarian or Czech) wraps, and the band grows.
    for (size_t c = 0; c < headerCells.size(); ++c)
        header.addMemo(headerCells[c], table.headers[int(c)], kHeader).stretch = true;

    ReportBand& line = report.addBand(BandKind::Detail, kLineHeight);
    std::array<ReportLabel*, ComparisonTable::ColumnCount> values{};
    const auto lineCells = cells(width, kLineHeight);
    for (size_t c = 0; c < lineCells.size(); ++c) {
        values[c] = &line.addLabel(lineCells[c], {}, kText);
        values[c]->autoSize = false;
    }
    line.addLine(QLineF(0, kLineHeight - 0.5, width, kLineHeight - 0.5), QColor(0xC0, 0xC0, 0xC0));
    line.beforePrint = [&](ReportBand&) {
        const QStringList& cellsOfRow = table.lines.at(size_t(report.detailIndex()));
        for (size_t c = 0; c < values.size(); ++c)
            values[c]->text = cellsOfRow[int(c)];
        return true;
    };
    report.setDetailCount(static_cast<int>(table.lines.size()));

    // The chart is drawn for a size in pixels close to its place on the page, so that its
    // labels keep their proportions.
    ReportBand& chartBand = report.addBand(BandKind::Summary, kChartHeight + 10);
    ReportImage& picture = chartBand.addImage(QRectF(0, 10, width, kChartHeight));
    const QSize chartSize(static_cast<int>(width), static_cast<int>(kChartHeight));
    picture.setPicture(comparisonChart(rows, session).toPicture(chartSize), chartSize);
    return report.prepare();
}

} // namespace diurna
