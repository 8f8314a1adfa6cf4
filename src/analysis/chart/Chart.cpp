#include "analysis/chart/Chart.h"

#include "analysis/chart/PaintUnits.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPolygonF>
#include <algorithm>
#include <limits>

namespace diurna {
namespace {

constexpr int kTickLength = 3;
constexpr int kLabelGap = 4;

QPen gridPen(const QColor& colour) {
    QPen pen(colour, 1, Qt::DotLine);
    pen.setCapStyle(Qt::FlatCap);
    return pen;
}

} // namespace

Chart::Chart() {
    vertical_.setGridVisible(true);
}

int Chart::addSeries(ChartSeries::Kind kind, const QColor& colour) {
    series_.emplace_back(kind, colour);
    return seriesCount() - 1;
}

std::pair<double, double> Chart::rangeOf(const ChartAxis& axis, bool horizontal) const {
    if (!axis.isAutomatic())
        return {axis.minimum(), axis.maximum()};
    double low = std::numeric_limits<double>::max();
    double high = std::numeric_limits<double>::lowest();
    for (const ChartSeries& series : series_) {
        if (!series.isVisible())
            continue;
        for (const ChartPoint& point : series.points()) {
            const double value = horizontal ? point.x : point.y;
            low = std::min(low, value);
            high = std::max(high, value);
        }
    }
    if (low > high)
        return {0, 1};
    if (low == high)
        return {low - 1, high + 1};
    return {low, high};
}

PlotMapping Chart::mapping(const QSize& size) const {
    const QRect room = QRect(QPoint(0, 0), size).marginsRemoved(margins_);
    const QRect plot = plotShape_ ? plotShape_(room) : room;
    const auto [xMin, xMax] = rangeOf(horizontal_, true);
    const auto [yMin, yMax] = rangeOf(vertical_, false);
    return PlotMapping(plot, xMin, xMax, yMin, yMax);
}

void Chart::paint(QPainter& painter, const QSize& size) const {
    const PlotMapping plot = mapping(size);
    painter.save();
    painter.setClipRect(QRect(QPoint(0, 0), size), Qt::IntersectClip);
    painter.setRenderHint(QPainter::Antialiasing, antialiased_);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.fillRect(QRect(QPoint(0, 0), size), background_);
    painter.fillRect(QRect(plot.left(), plot.top(), plot.plot().width(), plot.plot().height()),
                     plotBackground_);
    runHook(beforeAxes_, painter, plot);
    drawAxes(painter, plot);
    runHook(beforeSeries_, painter, plot);
    drawSeries(painter, plot);
    runHook(afterDraw_, painter, plot);
    painter.restore();
}

void Chart::paint(QPainter& painter, const QRectF& target, const QSize& size) const {
    if (size.isEmpty())
        return;
    painter.save();
    painter.translate(target.topLeft());
    painter.scale(target.width() / size.width(), target.height() / size.height());
    paint(painter, size);
    painter.restore();
}

QImage Chart::toImage(const QSize& size) const {
    QImage image(size, QImage::Format_RGB32);
    image.fill(background_);
    QPainter painter(&image);
    paint(painter, size);
    return image;
}

QPicture Chart::toPicture(const QSize& size) const {
    QPicture picture;
    {
        QPainter painter(&picture);
        paint(painter, size);
    }
    picture.setBoundingRect(QRect(QPoint(0, 0), size));
    return picture;
}

void Chart::runHook(const Hook& hook, QPainter& painter, const PlotMapping& mapping) const {
    if (!hook)
        return;
    painter.save();
    ChartCanvas canvas(painter, mapping);
    hook(canvas);
    painter.restore();
}

void Chart::drawAxes(QPainter& painter, const PlotMapping& plot) const {
    painter.save();

    const QList<double> xLabels = horizontal_.labelValues(plot.xMinimum(), plot.xMaximum());
    const QList<double> yLabels = vertical_.labelValues(plot.yMinimum(), plot.yMaximum());

    if (horizontal_.gridVisible()) {
        painter.setPen(gridPen(horizontal_.gridColour()));
        for (double x : xLabels) {
            const double px = plot.xPixel(x);
            painter.drawLine(QPointF(px, plot.top()), QPointF(px, plot.bottom()));
        }
    }
    if (vertical_.gridVisible()) {
        painter.setPen(gridPen(vertical_.gridColour()));
        for (double y : yLabels) {
            const double py = plot.yPixel(y);
            painter.drawLine(QPointF(plot.left(), py), QPointF(plot.right(), py));
        }
    }

    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::NoBrush);
    if (frameVisible_)
        painter.drawRect(QRect(plot.left(), plot.top(), plot.plot().width(), plot.plot().height()));

    if (horizontal_.labelsVisible()) {
        painter.setFont(paintFont(*painter.device(), horizontal_.labelPoints()));
        const QFontMetricsF metrics(painter.font(), painter.device());
        for (double x : xLabels) {
            const double px = plot.xPixel(x);
            painter.drawLine(QPointF(px, plot.bottom()), QPointF(px, plot.bottom() + kTickLength));
            const QString text = horizontal_.labelText(x);
            const double width = metrics.horizontalAdvance(text);
            painter.drawText(
                QRectF(px - width / 2, plot.bottom() + kLabelGap, width, metrics.height()),
                Qt::AlignCenter | Qt::TextDontClip, text);
        }
    }
    if (vertical_.labelsVisible()) {
        painter.setFont(paintFont(*painter.device(), vertical_.labelPoints()));
        const QFontMetricsF metrics(painter.font(), painter.device());
        for (double y : yLabels) {
            const double py = plot.yPixel(y);
            painter.drawLine(QPointF(plot.left() - kTickLength, py), QPointF(plot.left(), py));
            const QString text = vertical_.labelText(y);
            painter.drawText(
                QRectF(0, py - metrics.height() / 2, plot.left() - kLabelGap, metrics.height()),
                Qt::AlignRight | Qt::AlignVCenter | Qt::TextDontClip, text);
        }
    }
    painter.restore();
}

void Chart::drawSeries(QPainter& painter, const PlotMapping& plot) const {
    painter.save();
    // The frame lines belong to the plot, so a point on the axis maximum is still drawn.
    painter.setClipRect(
        QRect(plot.left(), plot.top(), plot.plot().width() + 1, plot.plot().height() + 1),
        Qt::IntersectClip);
    for (const ChartSeries& series : series_) {
        if (!series.isVisible() || series.count() == 0)
            continue;
        QPolygonF pixels;
        pixels.reserve(series.count());
        for (const ChartPoint& point : series.points())
            pixels.append(plot.pixel(point.x, point.y));
        if (series.kind() == ChartSeries::Kind::Line) {
            QPen pen(series.colour(), series.lineWidth());
            pen.setJoinStyle(Qt::RoundJoin);
            painter.setPen(pen);
            painter.setBrush(Qt::NoBrush);
            painter.drawPolyline(pixels);
        }
        if (series.marker().shape != MarkerShape::None) {
            for (const QPointF& centre : pixels)
                drawMarker(painter, centre, series.marker());
        }
    }
    painter.restore();
}

} // namespace diurna
