#pragma once

#include "analysis/chart/ChartAxis.h"
#include "analysis/chart/ChartCanvas.h"
#include "analysis/chart/ChartSeries.h"
#include "analysis/chart/PlotMapping.h"

#include <QColor>
#include <QImage>
#include <QMargins>
#include <QPicture>
#include <QSize>
#include <functional>
#include <vector>

class QPainter;

namespace diurna {

// A chart on QPainter: series over a horizontal axis (date-time or values) and a vertical value
// axis, drawn in this order: background, the before-axes hook, grid, frame and axis labels, the
// before-series hook, the visible series (clipped to the plot), the after-draw hook. The hooks
// draw whatever a particular chart adds (bands, threshold lines, headers, bars, labels).
//
// A chart is laid out for a size in pixels: the plot rectangle is the size less the margins.
// The same code paints on a widget, into an image, into a picture that a report page replays,
// or onto any painter; painted at another size the pixel relations are those of the requested
// size, scaled into the target.
class Chart {
  public:
    using Hook = std::function<void(ChartCanvas&)>;

    Chart();

    // Returns the index of the new series.
    int addSeries(ChartSeries::Kind kind, const QColor& colour);
    ChartSeries& series(int index) { return series_.at(index); }
    const ChartSeries& series(int index) const { return series_.at(index); }
    int seriesCount() const { return static_cast<int>(series_.size()); }

    ChartAxis& horizontalAxis() { return horizontal_; }
    const ChartAxis& horizontalAxis() const { return horizontal_; }
    ChartAxis& verticalAxis() { return vertical_; }
    const ChartAxis& verticalAxis() const { return vertical_; }

    void setBeforeAxes(Hook hook) { beforeAxes_ = std::move(hook); }
    void setBeforeSeries(Hook hook) { beforeSeries_ = std::move(hook); }
    void setAfterDraw(Hook hook) { afterDraw_ = std::move(hook); }

    // Distances from the chart's edges to the plot rectangle.
    QMargins margins() const { return margins_; }
    void setMargins(const QMargins& margins) { margins_ = margins; }
    // Shapes the plot within the room the margins leave (for a plot whose height must be a
    // whole number of grid steps, or a square one); the room itself when none is set.
    using PlotShape = std::function<QRect(const QRect& room)>;
    void setPlotShape(PlotShape shape) { plotShape_ = std::move(shape); }
    void setBackground(const QColor& colour) { background_ = colour; }
    void setPlotBackground(const QColor& colour) { plotBackground_ = colour; }
    void setFrameVisible(bool visible) { frameVisible_ = visible; }
    void setAntialiased(bool antialiased) { antialiased_ = antialiased; }

    // The size the chart is shown at (the widget's size); conversions below use it.
    QSize size() const { return size_; }
    void setSize(const QSize& size) { size_ = size; }

    PlotMapping mapping() const { return mapping(size_); }
    PlotMapping mapping(const QSize& size) const;
    double xPixel(double x) const { return mapping().xPixel(x); }
    double yPixel(double y) const { return mapping().yPixel(y); }
    double xValue(double pixel) const { return mapping().xValue(pixel); }
    double yValue(double pixel) const { return mapping().yValue(pixel); }

    // Paints the chart at size() with its top left corner at the painter's origin.
    void paint(QPainter& painter) const { paint(painter, size_); }
    // Paints the chart as laid out for `size`, at the painter's origin.
    void paint(QPainter& painter, const QSize& size) const;
    // Paints the chart as laid out for `size`, scaled into `target`.
    void paint(QPainter& painter, const QRectF& target, const QSize& size) const;

    // Copies of the chart drawn at a given size: an image, or a picture that replays the same
    // drawing (lines and text stay sharp on paper and in PDF).
    QImage toImage(const QSize& size) const;
    QPicture toPicture(const QSize& size) const;

  private:
    void drawAxes(QPainter& painter, const PlotMapping& mapping) const;
    void drawSeries(QPainter& painter, const PlotMapping& mapping) const;
    void runHook(const Hook& hook, QPainter& painter, const PlotMapping& mapping) const;
    // The axis range used for painting: the set one, or the data's when scaled automatically.
    std::pair<double, double> rangeOf(const ChartAxis& axis, bool horizontal) const;

    std::vector<ChartSeries> series_;
    ChartAxis horizontal_{ChartAxis::Kind::DateTimes};
    ChartAxis vertical_{ChartAxis::Kind::Values};
    Hook beforeAxes_, beforeSeries_, afterDraw_;
    QMargins margins_{40, 30, 40, 30};
    PlotShape plotShape_;
    QColor background_ = Qt::white;
    QColor plotBackground_ = Qt::white;
    bool frameVisible_ = true;
    bool antialiased_ = false;
    QSize size_{640, 400};
};

} // namespace diurna
