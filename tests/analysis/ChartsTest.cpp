// The three charts drawn into images, checked at the pixels their fixed relations give: the
// threshold rows on the grid, the time labels, the asleep band, the bar colours of the ramps and
// the comment labels.

#include "SeriesMaker.h"
#include "analysis/ChartColours.h"
#include "analysis/CorrelationChart.h"
#include "analysis/CurveChart.h"
#include "analysis/CurveGeometry.h"
#include "analysis/EventCode.h"
#include "analysis/HistogramChart.h"
#include "analysis/HistogramColours.h"

#include <QImage>
#include <cmath>
#include <gtest/gtest.h>

namespace diurna::test {
namespace {

const QSize kCurveSize(800, 470);
constexpr double kHour = 1.0 / 24;

QColor at(const QImage& image, double x, double y) {
    return image.pixelColor(static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)));
}

bool isInk(const QColor& colour) {
    return qGray(colour.rgb()) < 100;
}

// Whether any pixel of the rectangle is dark.
bool inkIn(const QImage& image, const QRect& area) {
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (isInk(image.pixelColor(x, y)))
                return true;
    return false;
}

bool colourIn(const QImage& image, const QRect& area, const QColor& colour) {
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (image.pixelColor(x, y) == colour)
                return true;
    return false;
}

// A day of measurements every hour from 09:00, low enough to stay clear of the threshold rows.
SeriesMaker quietDay(int hours = 24) {
    SeriesMaker make;
    for (int h = 0; h < hours; ++h)
        make.add(9 + h, 0, 110, 60, 65);
    return make;
}

CurveChart& shown(CurveChart& curve, const SeriesMaker& make, double from, double to,
                  const DayPeriods& switches = {}, CurveOptions options = {}) {
    curve.chart().setSize(kCurveSize);
    curve.show(curveData(make.series, switches, ThresholdSet{135, 85, 120, 70}, from, to,
                         options.hourlyMeans),
               options);
    return curve;
}

TEST(CurveChart, ThresholdRowsLieWholeGridStepsFromTheTopInIntegerPixels) {
    const SeriesMaker make = quietDay();
    CurveChart curve;
    shown(curve, make, make.at(9), make.at(33));
    const PlotMapping m = curve.chart().mapping();
    const int step = curve.gridStep();
    ASSERT_EQ(m.plot().height(), 35 * step); // every grid line on its value
    EXPECT_EQ(step, curveGridStep(m.plot().height()));
    // 135 lies 11.5 steps below the 250 at the top: step * 115 / 10 in whole pixels.
    EXPECT_EQ(curve.sysThresholdRow(true), m.top() + step * 115 / 10);
    EXPECT_EQ(curve.diaThresholdRow(true), m.top() + step * 165 / 10);
    EXPECT_EQ(thresholdLevel(0, 11, 135), 126);

    // All awake and no switch in view: both lines flat at their awake rows, black, from half an
    // hour inside the left edge to half an hour inside the right one.
    const QImage image = curve.chart().toImage(kCurveSize);
    const double middle = m.xPixel(make.at(20, 30));
    EXPECT_EQ(at(image, middle, curve.sysThresholdRow(true)), QColor(Qt::black));
    EXPECT_NE(at(image, middle, curve.sysThresholdRow(true) - 1), QColor(Qt::black));
    EXPECT_EQ(at(image, middle, curve.diaThresholdRow(true)), QColor(Qt::black));
    EXPECT_NE(at(image, middle, curve.sysThresholdRow(false)), QColor(Qt::black));
    const double halfHour = m.xPixel(m.xMinimum() + kHour / 2) - m.left();
    EXPECT_NE(at(image, m.left() + halfHour / 2, curve.sysThresholdRow(true)), QColor(Qt::black));
    // The dotted grid: grey on every fifth line, silver on the others.
    EXPECT_TRUE(colourIn(image, QRect(m.left() + 1, m.top() + 5 * step, 6, 1), ChartColour::kGrey));
    EXPECT_FALSE(
        colourIn(image, QRect(m.left() + 1, m.top() + 5 * step, 6, 1), ChartColour::kSilver));
    EXPECT_TRUE(
        colourIn(image, QRect(m.left() + 1, m.top() + 4 * step, 6, 1), ChartColour::kSilver));
}

TEST(CurveChart, ThresholdLinesStepAtTheSwitchesAndTheBandShadesTheAsleepStretch) {
    const SeriesMaker make = quietDay();
    // Shown 09:00 to 09:00: the sleep start at 22:00 and the awake start at 06:00 are in view.
    const DayPeriods switches{{make.at(6), SwitchKind::AwakeStart},
                              {make.at(22), SwitchKind::AsleepStart},
                              {make.at(30), SwitchKind::AwakeStart},
                              {make.at(46), SwitchKind::AsleepStart}};
    CurveChart curve;
    shown(curve, make, make.at(9), make.at(33), switches);
    ASSERT_EQ(curve.data().switches.size(), 2u); // those within the shown segment
    const PlotMapping m = curve.chart().mapping();
    const QImage image = curve.chart().toImage(kCurveSize);
    const double evening = m.xPixel(make.at(15));
    const double night = m.xPixel(make.at(26));
    const double morning = m.xPixel(make.at(32));
    // First switch in view is a sleep start: the line starts at the awake level.
    EXPECT_EQ(at(image, evening, curve.sysThresholdRow(true)), QColor(Qt::black));
    EXPECT_EQ(at(image, night, curve.sysThresholdRow(false)), QColor(Qt::black));
    EXPECT_NE(at(image, night, curve.sysThresholdRow(true)), QColor(Qt::black));
    EXPECT_EQ(at(image, morning, curve.sysThresholdRow(true)), QColor(Qt::black));
    // The silver band along the bottom, 20 pixels high, between 22:00 and 06:00 only.
    EXPECT_EQ(at(image, night, m.bottom() - 10), ChartColour::kSilver);
    EXPECT_EQ(at(image, night, m.bottom() - 19), ChartColour::kSilver);
    EXPECT_NE(at(image, night, m.bottom() - 24), ChartColour::kSilver);
    EXPECT_EQ(at(image, evening, m.bottom() - 10), QColor(Qt::white));
    EXPECT_EQ(at(image, morning, m.bottom() - 10), QColor(Qt::white));
}

TEST(CurveChart, WithNoSwitchInViewTheFirstMeasurementDecidesLevelAndBand) {
    SeriesMaker make;
    for (int h = 0; h < 4; ++h)
        make.asleep(1 + h, 0, 110, 60, 60);
    CurveChart curve;
    shown(curve, make, make.at(0, 30), make.at(5));
    const PlotMapping m = curve.chart().mapping();
    const QImage image = curve.chart().toImage(kCurveSize);
    const double x = m.xPixel(make.at(2, 30));
    EXPECT_EQ(at(image, x, curve.sysThresholdRow(false)), QColor(Qt::black));
    EXPECT_NE(at(image, x, curve.sysThresholdRow(true)), QColor(Qt::black));
    EXPECT_EQ(at(image, m.left() + 2, m.bottom() - 10), ChartColour::kSilver);
    EXPECT_EQ(at(image, m.right() - 2, m.bottom() - 10), ChartColour::kSilver);
}

TEST(CurveChart, TimeLabelsEveryHourUpToADayAndEveryTwoHoursBeyond) {
    struct Case {
        int hours;
        double increment;
    };
    for (const Case c : {Case{24, kHour}, Case{26, 2 * kHour}, Case{6, kHour}}) {
        const SeriesMaker make = quietDay(c.hours);
        CurveChart curve;
        shown(curve, make, make.at(9), make.at(9 + c.hours));
        EXPECT_DOUBLE_EQ(curve.chart().horizontalAxis().increment(), c.increment) << c.hours;
        // 45 minutes per day of the span on either side.
        const double margin = 0.03125 * c.hours / 24.0;
        EXPECT_NEAR(curve.chart().horizontalAxis().minimum(), make.at(9) - margin, 1e-9);
        EXPECT_NEAR(curve.chart().horizontalAxis().maximum(), make.at(9 + c.hours) + margin, 1e-9);
    }
    // A 26-hour segment: a tick under every even hour, none under the odd ones.
    const SeriesMaker make = quietDay(26);
    CurveChart curve;
    shown(curve, make, make.at(9), make.at(35));
    const PlotMapping m = curve.chart().mapping();
    const QImage image = curve.chart().toImage(kCurveSize);
    for (int hour = 10; hour <= 34; ++hour) {
        const int x = static_cast<int>(std::lround(m.xPixel(make.at(hour))));
        const bool tick = inkIn(image, QRect(x - 1, m.bottom() + 2, 3, 1));
        EXPECT_EQ(tick, hour % 2 == 0) << hour;
    }
    // The printed form leaves an hour per day on the right.
    const TimeAxisRange printed = curveTimeAxis(make.at(9), make.at(35), ChartForm::Report);
    EXPECT_NEAR(printed.maximum, make.at(35) + (26.0 / 24) / 24, 1e-9);
}

TEST(CurveChart, ThreeEqualCommentsShareOneLabelOverABracket) {
    SeriesMaker make;
    make.add(10, 0, 120).add(11, 0, 150).add(12, 0, 130).add(13, 0, 125).add(14, 0, 128);
    for (int i = 0; i < 3; ++i)
        make.series.samples[static_cast<size_t>(i)].comment = QStringLiteral("walk");
    make.series.samples[3].comment = QStringLiteral("stairs");

    CurveData data = curveData(make.series, {}, {}, make.at(9), make.at(15), false);
    const std::vector<CommentLabel> labels = commentLabels(data.points);
    ASSERT_EQ(labels.size(), 2u);
    EXPECT_EQ(labels[0], (CommentLabel{0, 2, 1, QStringLiteral("walk")}));
    EXPECT_TRUE(labels[0].bracketed());
    EXPECT_EQ(labels[1], (CommentLabel{3, 3, 3, QStringLiteral("stairs")}));

    CurveChart curve;
    shown(curve, make, make.at(9), make.at(15), {}, CurveOptions{true, false, false, 1});
    const PlotMapping m = curve.chart().mapping();
    const QImage image = curve.chart().toImage(kCurveSize);
    const double x0 = m.xPixel(make.at(10));
    const double x1 = m.xPixel(make.at(11));
    const double x2 = m.xPixel(make.at(12));
    const int bracket = static_cast<int>(std::lround(m.yPixel(150 + 100) - 6));
    // The bracket spans the run at the height of its highest point.
    for (double x : {x0 + 3, (x0 + x2) / 2 + 12, x2 - 3})
        EXPECT_TRUE(isInk(at(image, x, bracket))) << x;
    // One label above the bracket's middle, none above its ends.
    const auto labelAt = [&](double x) {
        return inkIn(image, QRect(static_cast<int>(x) - 3, bracket - 30, 7, 24));
    };
    EXPECT_TRUE(labelAt(x1));
    EXPECT_FALSE(labelAt(x0));
    EXPECT_FALSE(labelAt(x2));
    // The next point's own comment is written above that point.
    const double x3 = m.xPixel(make.at(13));
    EXPECT_TRUE(
        inkIn(image, QRect(static_cast<int>(x3) - 3, static_cast<int>(m.yPixel(225)) - 40, 7, 30)));
    // Without the option nothing is written.
    curve.setOptions(CurveOptions{false, false, false, 1});
    const QImage plain = curve.chart().toImage(kCurveSize);
    EXPECT_FALSE(inkIn(plain, QRect(static_cast<int>(x1) - 3, bracket - 30, 7, 24)));
}

TEST(CurveChart, ModeZeroJoinsEachSystolicToItsDiastolicAndModeOneDrawsLines) {
    SeriesMaker make;
    make.add(10, 0, 160, 90, 70).add(12, 0, 120, 80, 70);
    CurveChart curve;
    shown(curve, make, make.at(9), make.at(13), {}, CurveOptions{false, true, false, 0});
    PlotMapping m = curve.chart().mapping();
    QImage image = curve.chart().toImage(kCurveSize);
    const double x = m.xPixel(make.at(10));
    EXPECT_EQ(at(image, x, m.yPixel(260)), ChartColour::kRed);
    EXPECT_EQ(at(image, x, m.yPixel(190)), ChartColour::kAqua);
    EXPECT_EQ(at(image, x, m.yPixel(100 + make.series.samples[0].map)), ChartColour::kLime);
    EXPECT_TRUE(colourIn(image,
                         QRect(static_cast<int>(x) - 1, static_cast<int>(m.yPixel(225)), 3, 1),
                         ChartColour::kBlue)); // the bar between them
    const double between = m.xPixel(make.at(11));
    EXPECT_NE(at(image, between, m.yPixel(240)), ChartColour::kRed); // no line in mode 0

    curve.setOptions(CurveOptions{false, false, false, 1});
    EXPECT_TRUE(curve.chart().series(0).isVisible());
    EXPECT_FALSE(curve.chart().series(2).isVisible()); // MAP off
    image = curve.chart().toImage(kCurveSize);
    EXPECT_EQ(at(image, between, m.yPixel(240)), ChartColour::kRed);
    curve.setOptions(CurveOptions{false, true, false, 1});
    EXPECT_TRUE(curve.chart().series(2).isVisible());
}

TEST(CurveChart, AClickReadsOutTheFirstPointWithinTwoPixels) {
    SeriesMaker make;
    make.add(10, 0, 142, 91, 77).add(12, 0, 120, 80, 70);
    CurveChart curve;
    shown(curve, make, make.at(9), make.at(13));
    const PlotMapping m = curve.chart().mapping();
    const double x = m.xPixel(make.at(10));
    ASSERT_TRUE(curve.readoutAt(x + 1.9));
    EXPECT_EQ(curve.readout()->sys, 142);
    EXPECT_EQ(curve.readout()->lines, (QStringList{QStringLiteral("Time: 10:00"),
                                                   QStringLiteral("Sys:142  Dia: 91  HR: 77")}));
    EXPECT_FALSE(curve.readoutAt(x + 2));
    EXPECT_FALSE(curve.readout());
}

Histogram histogramOfValues(std::initializer_list<int> values, HistogramQuantity quantity,
                            AnalysisPeriod period, bool awake = true) {
    SeriesMaker make;
    int minute = 0;
    for (int v : values) {
        const int sys = quantity == HistogramQuantity::Sys ? v : 120;
        const int dia = quantity == HistogramQuantity::Dia ? v : 80;
        const int pulse = quantity == HistogramQuantity::Pulse ? v : 70;
        make.add(10, minute++, sys, dia, pulse, awake);
    }
    return histogramOf(make.series, quantity, period);
}

QColor barColour(HistogramChart& chart, int i) {
    const QImage image = chart.chart().toImage(chart.chart().size());
    const QRectF bar = chart.barRect(i);
    return at(image, bar.center().x(), bar.bottom() - 3);
}

TEST(HistogramChart, BarsTakeTheirRampColourAtTheirComputedPlace) {
    HistogramChart chart;
    chart.chart().setSize(QSize(600, 400));
    chart.show(
        histogramOfValues({82, 85, 88, 93, 96}, HistogramQuantity::Dia, AnalysisPeriod::Awake),
        HistogramQuantity::Dia, AnalysisPeriod::Awake, 0, 1);
    ASSERT_EQ(chart.histogram().bins.size(), 2u);
    EXPECT_EQ(barColour(chart, 0), QColor(0xFF, 0xFF, 0x00)); // 80-89
    EXPECT_EQ(barColour(chart, 1), QColor(0xFF, 0xEB, 0x00)); // 90-99
    // Geometry: a width is the plot over shown bins + 2; bar i from (i+1) widths + 3.
    const PlotMapping m = chart.chart().mapping();
    const double width = m.plot().width() / 4.0;
    EXPECT_DOUBLE_EQ(chart.barRect(1).left(), m.left() + 2 * width + 3);
    EXPECT_DOUBLE_EQ(chart.barRect(1).right(), m.left() + 3 * width - 3);
    // 3 of 5 = 60 %: the axis ends at 60 div 5 * 5 + 10 = 70 %, so the bar is 60/70 high.
    EXPECT_EQ(chart.histogram().percentAxisEnd, 70);
    EXPECT_NEAR(chart.barRect(0).height(), m.plot().height() * 60.0 / 70, 1e-9);
    EXPECT_EQ(chart.unitText(), QStringLiteral("(mmHg)"));
}

TEST(HistogramChart, EveryPulseBarFromAHundredUpIsYellow) {
    HistogramChart chart;
    chart.chart().setSize(QSize(700, 400));
    chart.show(histogramOfValues({62, 75, 101, 115, 126, 138, 150, 171}, HistogramQuantity::Pulse,
                                 AnalysisPeriod::All),
               HistogramQuantity::Pulse, AnalysisPeriod::All, 0, 1);
    const std::vector<HistogramBin>& bins = chart.histogram().bins;
    for (int i = 0; i < static_cast<int>(bins.size()); ++i) {
        if (bins[static_cast<size_t>(i)].count == 0)
            continue;
        const int lower = bins[static_cast<size_t>(i)].lower;
        const QColor expected = lower >= 100 ? QColor(0xFF, 0xFF, 0x00) : pulseRamp(lower / 10 - 4);
        EXPECT_EQ(barColour(chart, i), expected) << lower;
    }
    EXPECT_EQ(chart.unitText(), QStringLiteral("(1/min)"));
}

TEST(HistogramColours, TheShiftTablePutsYellowOnItsBin) {
    struct Case {
        HistogramQuantity quantity;
        AnalysisPeriod period;
        int yellowBin;
    };
    using Q = HistogramQuantity;
    using P = AnalysisPeriod;
    const Case cases[] = {
        {Q::Sys, P::All, 12},     {Q::Sys, P::Awake, 13},   {Q::Sys, P::Asleep, 11},
        {Q::Sys, P::Special, 13}, {Q::Dia, P::All, 8},      {Q::Dia, P::Awake, 8},
        {Q::Dia, P::Asleep, 7},   {Q::Dia, P::Special, 13}, {Q::Map, P::All, 11},
        {Q::Map, P::Awake, 11},   {Q::Map, P::Asleep, 10},  {Q::Map, P::Special, 13}};
    for (const Case& c : cases) {
        EXPECT_EQ(histogramBarColour(c.quantity, c.period, c.yellowBin), QColor(0xFFFF00))
            << static_cast<int>(c.quantity) << static_cast<int>(c.period);
        EXPECT_EQ(histogramBarColour(c.quantity, c.period, c.yellowBin + 1), QColor(0xFFEB00));
    }
    // The ends of the ramp: index 0 below, index 16 (640000) for the top pressure bins.
    EXPECT_EQ(histogramRampIndex(Q::Sys, P::All, 3), 0);
    EXPECT_EQ(histogramRampIndex(Q::Sys, P::All, 4), 1);
    EXPECT_EQ(histogramRampIndex(Q::Sys, P::All, 19), 16);
    EXPECT_EQ(histogramBarColour(Q::Sys, P::All, 25), QColor(0x640000));
    EXPECT_EQ(histogramBarColour(Q::Pulse, P::All, 4), QColor(0x006400));
    EXPECT_EQ(histogramBarColour(Q::Pulse, P::All, 29), QColor(0xFFFF00));
}

TEST(CorrelationChart, SquareGridOfTenMillimetreCellsWithEveryFifthLineGrey) {
    CorrelationChart chart;
    chart.chart().setSize(QSize(700, 500));
    chart.show({{80, 120}, {95, 150}}, 0, 1, AnalysisPeriod::All);
    const PlotMapping m = chart.chart().mapping();
    EXPECT_EQ(m.plot().width(), m.plot().height());
    EXPECT_EQ(m.plot().height() % 25, 0);
    const QImage image = chart.chart().toImage(QSize(700, 500));
    EXPECT_TRUE(colourIn(
        image, QRect(static_cast<int>(m.xPixel(123)), static_cast<int>(m.yPixel(50)), 6, 1),
        ChartColour::kGrey));
    EXPECT_TRUE(colourIn(
        image, QRect(static_cast<int>(m.xPixel(30)), static_cast<int>(m.yPixel(123)), 1, 6),
        ChartColour::kSilver));
    EXPECT_EQ(at(image, m.xPixel(80), m.yPixel(120)), ChartColour::kBlue);
    EXPECT_EQ(at(image, m.left(), m.yPixel(70)), QColor(Qt::black)); // the frame
}

} // namespace
} // namespace diurna::test
