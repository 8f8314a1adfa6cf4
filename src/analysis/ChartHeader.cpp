#include "analysis/ChartHeader.h"

#include "analysis/ChartColours.h"
#include "analysis/DayCountText.h"
#include "analysis/chart/ChartCanvas.h"

#include <QPainter>

namespace diurna {
namespace {

constexpr double kViewerPoints = 9;
constexpr double kReportPoints = 13;
constexpr int kEdge = 4;
// On a page the hourly-averages note stands this far right of the header's start.
constexpr int kNoteOffset = 280;

} // namespace

QString segmentText(double from, double to, const ChartTexts& texts, ChartForm form) {
    if (form == ChartForm::Viewer)
        return dayCountText(from, texts.dateTimeFormat) + QLatin1Char('-') +
               dayCountText(to, texts.dateTimeFormat);
    return dayCountText(from, texts.timeFormat) + QStringLiteral(" - ") +
           dayCountText(to, texts.timeFormat);
}

int chartHeaderHeight(ChartForm form) {
    return form == ChartForm::Viewer ? 18 : 24;
}

void drawChartHeader(ChartCanvas& canvas, const ChartHeader& header, const ChartTexts& texts,
                     ChartForm form) {
    const double points = form == ChartForm::Viewer ? kViewerPoints : kReportPoints;
    const QRect& plot = canvas.plot();
    canvas.setFont(points, true);
    canvas.setTextColour(ChartColour::kBlue);
    const QString segment = segmentText(header.from, header.to, texts, form);
    canvas.text(QPointF(kEdge, 2), segment);
    const double segmentRight = kEdge + canvas.textSize(segment).width();
    canvas.setTextColour(Qt::black);
    if (!header.note.isEmpty()) {
        canvas.setFont(points);
        canvas.text(QPointF(std::max<double>(kEdge + kNoteOffset, segmentRight + 12), 2),
                    QStringLiteral("(") + header.note + QLatin1Char(')'));
    }
    if (form == ChartForm::Viewer && !header.title.isEmpty()) {
        // The title in the middle of the plot, or after the segment when they would meet.
        canvas.setFont(points, true);
        const double width = canvas.textSize(header.title).width();
        const double centred = plot.left() + (plot.width() - width) / 2;
        canvas.text(QPointF(std::max(centred, segmentRight + 16), 2), header.title);
    }
}

} // namespace diurna
