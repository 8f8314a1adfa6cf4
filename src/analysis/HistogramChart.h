#pragma once

#include "analysis/ChartTexts.h"
#include "analysis/Histogram.h"
#include "analysis/chart/Chart.h"

#include <QRectF>

namespace diurna {

// The histogram of one quantity: a bar per shown bin, graded by the colour ramps, on a percent
// grid with the bin limits below and each bar's share above it.
class HistogramChart {
  public:
    explicit HistogramChart(ChartTexts texts = {}, ChartForm form = ChartForm::Viewer);
    HistogramChart(const HistogramChart&) = delete;
    HistogramChart& operator=(const HistogramChart&) = delete;

    void show(Histogram histogram, HistogramQuantity quantity, AnalysisPeriod period,
              double shownFrom, double shownTo);

    Chart& chart() { return chart_; }
    const Chart& chart() const { return chart_; }
    const Histogram& histogram() const { return histogram_; }

    // The bar of shown bin i at the chart's size, in chart pixels: from (i + 1) widths + 3 to
    // (i + 2) widths - 3 from the plot's left edge, a width being the plot width over the
    // number of shown bins + 2; as high as its share of the percent axis.
    QRectF barRect(int i) const;
    // The unit under the bin limits: the pulse's "(1/min)", the pressures' "(mmHg)".
    QString unitText() const;

  private:
    QRectF barRect(const PlotMapping& mapping, int i) const;
    double barWidth(const PlotMapping& mapping) const;
    void drawGrid(ChartCanvas& canvas) const;
    void drawBars(ChartCanvas& canvas) const;

    ChartTexts texts_;
    ChartForm form_;
    Chart chart_;
    Histogram histogram_;
    HistogramQuantity quantity_ = HistogramQuantity::Sys;
    AnalysisPeriod period_ = AnalysisPeriod::All;
    double from_ = 0;
    double to_ = 0;
};

} // namespace diurna
