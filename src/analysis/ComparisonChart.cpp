#include "analysis/ComparisonChart.h"

#include "analysis/ChartColours.h"
#include "frame/Session.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace diurna {
namespace {

constexpr double kLegendPoints = 8;

struct SeriesStyle {
    const PeriodMeans ComparisonRow::*period;
    bool systolic;
    ChartSeries::Kind kind;
    MarkerShape shape;
};

constexpr std::array kStyles{
    SeriesStyle{&ComparisonRow::twentyFourHours, true, ChartSeries::Kind::Line,
                MarkerShape::Circle},
    SeriesStyle{&ComparisonRow::twentyFourHours, false, ChartSeries::Kind::Line,
                MarkerShape::Circle},
    SeriesStyle{&ComparisonRow::awake, true, ChartSeries::Kind::Points, MarkerShape::Square},
    SeriesStyle{&ComparisonRow::awake, false, ChartSeries::Kind::Points, MarkerShape::Square},
    SeriesStyle{&ComparisonRow::asleep, true, ChartSeries::Kind::Points, MarkerShape::Triangle},
    SeriesStyle{&ComparisonRow::asleep, false, ChartSeries::Kind::Points, MarkerShape::Triangle},
};

// A round number of days between two date labels, giving at most a handful of them.
double dayStep(double spanDays) {
    for (double days : {1.0, 2.0, 7.0, 14.0, 28.0, 91.0, 182.0, 365.0, 730.0, 1826.0}) {
        if (spanDays / days <= 6)
            return days;
    }
    return 3652;
}

// The date range with a little room on both sides, so that the first and the last examination
// do not sit on the frame; a single examination gets a day on each side.
std::pair<double, double> dateRange(const std::vector<ComparisonRow>& rows) {
    const auto [first, last] = std::minmax_element(
        rows.begin(), rows.end(),
        [](const ComparisonRow& a, const ComparisonRow& b) { return a.start < b.start; });
    const double from = std::floor(first->start);
    const double to = std::floor(last->start) + 1;
    const double room = std::max(1.0, (to - from) * 0.05);
    return {from - room, to + room};
}

// Whole tens around every mean shown, 60 to 180 mmHg when there is none.
std::pair<double, double> pressureRange(const Chart& chart) {
    double low = 1e9, high = -1e9;
    for (int s = 0; s < chart.seriesCount(); ++s) {
        for (const ChartPoint& point : chart.series(s).points()) {
            low = std::min(low, point.y);
            high = std::max(high, point.y);
        }
    }
    if (low > high)
        return {60, 180};
    return {std::floor(low / 10) * 10 - 10, std::ceil(high / 10) * 10 + 10};
}

void drawLegend(ChartCanvas& canvas, const std::array<QString, 3>& names, const QString& systolic,
                const QString& diastolic) {
    const PlotMapping& m = canvas.mapping();
    canvas.setFont(kLegendPoints);
    canvas.setTextColour(Qt::black);
    double x = m.left();
    const double y = m.top() - canvas.textSize(systolic).height() - 6;
    const auto entry = [&](const MarkerStyle& marker, const QString& text) {
        const double height = canvas.textSize(text).height();
        canvas.marker(QPointF(x + 4, y + height / 2), marker);
        canvas.text(QPointF(x + 12, y), text);
        x += 12 + canvas.textSize(text).width() + 14;
    };
    entry({MarkerShape::Square, 3, ChartColour::kRed, ChartColour::kRed}, systolic);
    entry({MarkerShape::Square, 3, ChartColour::kBlue, ChartColour::kBlue}, diastolic);
    const std::array shapes{MarkerShape::Circle, MarkerShape::Square, MarkerShape::Triangle};
    for (size_t i = 0; i < names.size(); ++i)
        entry({shapes[i], 3, Qt::white, Qt::black}, names[i]);
}

} // namespace

Chart comparisonChart(const std::vector<ComparisonRow>& rows, const Session& session) {
    Chart chart;
    chart.setMargins(QMargins(50, 34, 30, 30));
    for (const SeriesStyle& style : kStyles) {
        const QColor colour = style.systolic ? ChartColour::kRed : ChartColour::kBlue;
        ChartSeries& series = chart.series(chart.addSeries(style.kind, colour));
        series.setLineWidth(style.kind == ChartSeries::Kind::Line ? 2 : 1);
        series.setMarker(
            {style.shape, 3, style.kind == ChartSeries::Kind::Line ? colour : Qt::white, colour});
        for (const ComparisonRow& row : rows) {
            const PeriodMeans& means = row.*style.period;
            if (const std::optional<double>& value = style.systolic ? means.sys : means.dia)
                series.add(row.start, *value);
        }
    }
    ChartAxis& dates = chart.horizontalAxis();
    dates.setKind(ChartAxis::Kind::DateTimes);
    dates.setLabelFormat(session.text(73, "dd/MM/yyyy"));
    dates.setGridVisible(true);
    if (!rows.empty()) {
        const auto [from, to] = dateRange(rows);
        dates.setRange(from, to);
        dates.setIncrement(dayStep(to - from));
    }
    ChartAxis& pressure = chart.verticalAxis();
    const auto [low, high] = pressureRange(chart);
    pressure.setRange(low, high);
    pressure.setIncrement(10);
    pressure.setGridVisible(true);

    const std::array<QString, 3> names{session.text(1039, "24 hours"), session.text(1040, "Awake"),
                                       session.text(1041, "Asleep")};
    const QString systolic = session.text(221, "Systolic");
    const QString diastolic = session.text(222, "Diastolic");
    chart.setAfterDraw([names, systolic, diastolic](ChartCanvas& canvas) {
        drawLegend(canvas, names, systolic, diastolic);
    });
    return chart;
}

} // namespace diurna
