#pragma once

#include "analysis/ChartHeader.h"
#include "analysis/ChartTexts.h"
#include "analysis/CurveData.h"
#include "analysis/CurveOptions.h"
#include "analysis/DayPeriods.h"
#include "analysis/ThresholdSet.h"
#include "analysis/chart/Chart.h"

#include <QStringList>
#include <optional>
#include <vector>

namespace diurna {

// What the curve shows of an examination: the points of its analysis range, the patient events
// of its event range, the day-period switches of the shown segment and the thresholds.
struct CurveData {
    std::vector<CurvePoint> points;
    std::vector<double> events;
    DayPeriods switches; // within shown-from to shown-to, in table order
    bool firstMeasurementAwake = true;
    ThresholdSet thresholds;
    double shownFrom = 0;
    double shownTo = 0;
};

// The curve's data from the series (its ranges), the switch table and the shown segment.
CurveData curveData(const AnalysisSeries& series, const DayPeriods& switchTable,
                    const ThresholdSet& thresholds, double shownFrom, double shownTo,
                    bool hourlyMeans);

// What a click on the curve reads out: the time and values of the nearest measurement.
struct CurveReadout {
    int point = 0; // index into the points
    double time = 0;
    int sys = 0;
    int dia = 0;
    int pulse = 0;
    QStringList lines; // "Time: 10:15", "Sys:120  Dia: 80  HR: 70"
};

// The pressure-and-pulse curve: one axis 0-350 with the pressures 100 higher, its grid and
// scale labels, the threshold step lines, the shaded asleep periods, the patient events,
// comments and the click read-out. The same drawing serves the screen, images and pages.
class CurveChart {
  public:
    explicit CurveChart(ChartTexts texts = {}, ChartForm form = ChartForm::Viewer);
    CurveChart(const CurveChart&) = delete;
    CurveChart& operator=(const CurveChart&) = delete;

    void show(CurveData data, const CurveOptions& options);
    void setOptions(const CurveOptions& options);
    const CurveOptions& options() const { return options_; }
    const CurveData& data() const { return data_; }

    Chart& chart() { return chart_; }
    const Chart& chart() const { return chart_; }

    // The grid step and the threshold rows at the chart's size (its plot top + whole steps).
    int gridStep() const;
    int sysThresholdRow(bool awake) const;
    int diaThresholdRow(bool awake) const;
    // The asleep band's height in pixels.
    int bandHeight() const;

    // Reads out the first point whose systolic value lies less than 2 pixels from x (chart
    // pixels at its size); nothing, and the read-out cleared, when none does.
    const std::optional<CurveReadout>& readoutAt(double x);
    const std::optional<CurveReadout>& readout() const { return readout_; }
    void clearReadout() { readout_.reset(); }

  private:
    void applyVisibility();
    void drawBand(ChartCanvas& canvas) const;
    void drawScale(ChartCanvas& canvas) const;
    void drawThresholds(ChartCanvas& canvas) const;
    void drawThresholdLine(ChartCanvas& canvas, int awakeRow, int asleepRow) const;
    void drawBars(ChartCanvas& canvas) const;
    void drawComments(ChartCanvas& canvas) const;
    void drawReadout(ChartCanvas& canvas) const;
    // Whether the first stretch of the shown segment is awake, and where it switches.
    bool startsAwake() const;

    ChartTexts texts_;
    ChartForm form_;
    Chart chart_;
    CurveData data_;
    CurveOptions options_;
    std::optional<CurveReadout> readout_;
    int sys_ = 0, dia_ = 0, map_ = 0, pulse_ = 0, events_ = 0, switches_ = 0;
};

} // namespace diurna
