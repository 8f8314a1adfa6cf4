#include "analysis/HistogramChart.h"

#include "analysis/ChartColours.h"
#include "analysis/ChartHeader.h"
#include "analysis/HistogramColours.h"
#include "analysis/chart/ChartCanvas.h"

namespace diurna {
namespace {

constexpr double kLabelPoints = 7;
constexpr int kBarInset = 3;
constexpr int kPercentStep = 5;

} // namespace

HistogramChart::HistogramChart(ChartTexts texts, ChartForm form)
    : texts_(std::move(texts)), form_(form) {
    chart_.setMargins(
        QMargins(40, chartHeaderHeight(form) + (form == ChartForm::Report ? 30 : 16), 30, 34));
    ChartAxis& horizontal = chart_.horizontalAxis();
    horizontal.setKind(ChartAxis::Kind::Values);
    horizontal.setRange(0, 1);
    horizontal.setLabelsVisible(false);
    ChartAxis& vertical = chart_.verticalAxis();
    vertical.setLabelsVisible(false);
    vertical.setGridVisible(false);
    vertical.setRange(0, histogram_.percentAxisEnd);
    chart_.setBeforeSeries([this](ChartCanvas& canvas) { drawGrid(canvas); });
    chart_.setAfterDraw([this](ChartCanvas& canvas) {
        drawBars(canvas);
        drawChartHeader(canvas, {from_, to_, texts_.histogramTitle, {}}, texts_, form_);
        if (form_ == ChartForm::Report) {
            const QString title = texts_.quantityName(quantity_) + QStringLiteral(" ( ") +
                                  texts_.periodName(period_) + QStringLiteral(" )");
            canvas.setFont(9);
            canvas.setTextColour(Qt::black);
            const PlotMapping& m = canvas.mapping();
            const double width = canvas.textSize(title).width();
            canvas.text(QPointF(m.left() + (m.plot().width() - width) / 2, 20), title);
        }
    });
}

void HistogramChart::show(Histogram histogram, HistogramQuantity quantity, AnalysisPeriod period,
                          double shownFrom, double shownTo) {
    histogram_ = std::move(histogram);
    quantity_ = quantity;
    period_ = period;
    from_ = shownFrom;
    to_ = shownTo;
    chart_.verticalAxis().setRange(0, histogram_.percentAxisEnd);
}

QString HistogramChart::unitText() const {
    return quantity_ == HistogramQuantity::Pulse ? QStringLiteral("(1/min)")
                                                 : QStringLiteral("(mmHg)");
}

double HistogramChart::barWidth(const PlotMapping& m) const {
    return static_cast<double>(m.plot().width()) /
           (static_cast<double>(histogram_.bins.size()) + 2);
}

QRectF HistogramChart::barRect(int i) const {
    return barRect(chart_.mapping(), i);
}

QRectF HistogramChart::barRect(const PlotMapping& m, int i) const {
    const double width = barWidth(m);
    const HistogramBin& bin = histogram_.bins.at(static_cast<size_t>(i));
    const double left = m.left() + (i + 1) * width + kBarInset;
    const double right = m.left() + (i + 2) * width - kBarInset;
    // count * plot height * 100 / (axis end * n): the bin's share of the percent axis.
    const double height = histogram_.n == 0 ? 0
                                            : static_cast<double>(bin.count) * m.plot().height() *
                                                  100 / (histogram_.percentAxisEnd * histogram_.n);
    return QRectF(left, m.bottom() - height, right - left, height);
}

void HistogramChart::drawGrid(ChartCanvas& canvas) const {
    const PlotMapping& m = canvas.mapping();
    canvas.setFont(kLabelPoints);
    canvas.setTextColour(Qt::black);
    const double textHeight = canvas.textSize(QStringLiteral("0")).height();
    for (int percent = kPercentStep; percent <= histogram_.percentAxisEnd;
         percent += kPercentStep) {
        const double y = m.yPixel(percent);
        canvas.setPen(percent % 10 == 0 ? ChartColour::kGrey : ChartColour::kSilver, 1,
                      Qt::DotLine);
        if (percent < histogram_.percentAxisEnd)
            canvas.line(m.left() + 1, y, m.right() - 1, y);
        canvas.text(QRectF(0, y - textHeight / 2, m.left() - 4, textHeight),
                    Qt::AlignRight | Qt::AlignVCenter, QString::number(percent) + QLatin1Char('%'));
    }
    const double width = barWidth(m);
    const int shown = static_cast<int>(histogram_.bins.size());
    for (int i = 0; shown > 0 && i <= shown; ++i) {
        const int lower = i < shown ? histogram_.bins[static_cast<size_t>(i)].lower
                                    : histogram_.bins.back().lower + kHistogramBinWidth;
        const double x = m.left() + (i + 1) * width;
        canvas.setPen(lower % 50 == 0 ? ChartColour::kGrey : ChartColour::kSilver, 1, Qt::DotLine);
        canvas.line(x, m.top() + 1, x, m.bottom() - 1);
        const QString label = QString::number(lower);
        const double labelWidth = canvas.textSize(label).width();
        canvas.text(QPointF(x - labelWidth / 2, m.bottom() + 4), label);
    }
    const QString unit = unitText();
    canvas.text(QPointF(m.right() - canvas.textSize(unit).width(), m.bottom() + 6 + textHeight),
                unit);
}

void HistogramChart::drawBars(ChartCanvas& canvas) const {
    const PlotMapping& m = canvas.mapping();
    canvas.setFont(kLabelPoints);
    canvas.setTextColour(Qt::black);
    for (int i = 0; i < static_cast<int>(histogram_.bins.size()); ++i) {
        const HistogramBin& bin = histogram_.bins[static_cast<size_t>(i)];
        if (bin.count == 0)
            continue;
        const QRectF bar = barRect(m, i);
        const int k = bin.lower / kHistogramBinWidth;
        canvas.setBrush(histogramBarColour(quantity_, period_, k));
        canvas.fillRect(bar);
        const QString share = QString::asprintf("%2.1f", bin.percent);
        const QSizeF size = canvas.textSize(share);
        canvas.text(QPointF(bar.center().x() - size.width() / 2, bar.top() - size.height() - 1),
                    share);
    }
}

} // namespace diurna
