#include "analysis/CorrelationChart.h"

#include "analysis/ChartColours.h"
#include "analysis/ChartHeader.h"
#include "analysis/chart/ChartCanvas.h"

namespace diurna {
namespace {

constexpr int kScaleTop = 250;
constexpr int kCells = 25; // of 10 mmHg each way
constexpr double kLabelPoints = 8;

// A square plot of whole cells, in the middle of the room.
QRect squareOfCells(const QRect& room) {
    const int side = std::max(kCells, std::min(room.width(), room.height()) / kCells * kCells);
    return QRect(room.left() + (room.width() - side) / 2, room.top(), side, side);
}

} // namespace

CorrelationChart::CorrelationChart(ChartTexts texts, ChartForm form)
    : texts_(std::move(texts)), form_(form) {
    chart_.setMargins(QMargins(40, chartHeaderHeight(form) + 20, 40, 34));
    chart_.setPlotShape(squareOfCells);
    for (ChartAxis* axis : {&chart_.horizontalAxis(), &chart_.verticalAxis()}) {
        axis->setKind(ChartAxis::Kind::Values);
        axis->setRange(0, kScaleTop);
        axis->setIncrement(50);
        axis->setLabelPoints(kLabelPoints);
    }
    // Every fifth vertical line is the axis's own, at its labels.
    chart_.horizontalAxis().setGridVisible(true);
    chart_.horizontalAxis().setGridColour(ChartColour::kGrey);
    chart_.verticalAxis().setGridVisible(false);
    points_ = chart_.addSeries(ChartSeries::Kind::Points, ChartColour::kBlue);
    chart_.series(points_).setMarker(
        MarkerStyle{MarkerShape::Circle, 3, ChartColour::kBlue, ChartColour::kBlue});
    chart_.setBeforeSeries([this](ChartCanvas& canvas) { drawGrid(canvas); });
    chart_.setAfterDraw([this](ChartCanvas& canvas) { drawTitles(canvas); });
}

void CorrelationChart::show(const std::vector<CorrelationPoint>& points, double shownFrom,
                            double shownTo, AnalysisPeriod period) {
    from_ = shownFrom;
    to_ = shownTo;
    period_ = period;
    ChartSeries& series = chart_.series(points_);
    series.clear();
    for (const CorrelationPoint& p : points)
        series.add(p.dia, p.sys);
}

void CorrelationChart::drawGrid(ChartCanvas& canvas) const {
    const PlotMapping& m = canvas.mapping();
    for (int i = 1; i < kCells; ++i) {
        const double value = i * 10.0;
        canvas.setPen(i % 5 == 0 ? ChartColour::kGrey : ChartColour::kSilver, 1, Qt::DotLine);
        // Inside the frame, which the axes drew before.
        canvas.line(m.left() + 1, m.yPixel(value), m.right() - 1, m.yPixel(value));
        if (i % 5 != 0) {
            canvas.setPen(ChartColour::kSilver, 1, Qt::DotLine);
            canvas.line(m.xPixel(value), m.top() + 1, m.xPixel(value), m.bottom() - 1);
        }
    }
}

void CorrelationChart::drawTitles(ChartCanvas& canvas) const {
    const PlotMapping& m = canvas.mapping();
    canvas.setFont(kLabelPoints);
    canvas.setTextColour(Qt::black);
    const QString sys = texts_.quantityName(HistogramQuantity::Sys) + QStringLiteral(" (mmHg)");
    const QString dia = texts_.quantityName(HistogramQuantity::Dia) + QStringLiteral(" (mmHg)");
    const QSizeF sysSize = canvas.textSize(sys);
    canvas.text(QPointF(std::max(2.0, m.left() - 20.0), m.top() - sysSize.height() - 4), sys);
    const QSizeF diaSize = canvas.textSize(dia);
    canvas.text(QPointF(m.right() - diaSize.width(), m.bottom() + diaSize.height() + 4), dia);
    drawChartHeader(canvas, {from_, to_, texts_.correlationTitle, {}}, texts_, form_);
    if (form_ == ChartForm::Report) {
        const QString period = texts_.periodName(period_);
        canvas.setFont(10);
        const double width = canvas.textSize(period).width();
        canvas.text(QPointF(m.left() + (m.plot().width() - width) / 2, 10), period);
    }
}

} // namespace diurna
