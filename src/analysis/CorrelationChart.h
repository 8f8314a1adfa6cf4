#pragma once

#include "analysis/ChartTexts.h"
#include "analysis/Histogram.h"
#include "analysis/chart/Chart.h"

#include <vector>

namespace diurna {

// The correlation plot: diastolic across and systolic up, both 0-250 mmHg on a square grid of
// 10 mmHg cells, one point per counted measurement of the period.
class CorrelationChart {
  public:
    explicit CorrelationChart(ChartTexts texts = {}, ChartForm form = ChartForm::Viewer);
    CorrelationChart(const CorrelationChart&) = delete;
    CorrelationChart& operator=(const CorrelationChart&) = delete;

    void show(const std::vector<CorrelationPoint>& points, double shownFrom, double shownTo,
              AnalysisPeriod period);

    Chart& chart() { return chart_; }
    const Chart& chart() const { return chart_; }

  private:
    void drawGrid(ChartCanvas& canvas) const;
    void drawTitles(ChartCanvas& canvas) const;

    ChartTexts texts_;
    ChartForm form_;
    Chart chart_;
    int points_ = 0;
    double from_ = 0;
    double to_ = 0;
    AnalysisPeriod period_ = AnalysisPeriod::All;
};

} // namespace diurna
