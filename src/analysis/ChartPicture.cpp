#include "analysis/ChartPicture.h"

#include "analysis/chart/Chart.h"
#include "analysis/chart/PaintUnits.h"
#include "frame/AtomicFile.h"

#include <QBuffer>
#include <QFileDevice>
#include <QPainter>
#include <QSvgGenerator>

namespace diurna {
namespace {

constexpr QFileDevice::Permissions kSharedFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                 QFileDevice::ReadGroup | QFileDevice::ReadOther;

QByteArray svgOf(const Chart& chart, const QSize& size) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setSize(size);
    svg.setViewBox(QRect(QPoint(0, 0), size));
    svg.setResolution(static_cast<int>(kLayoutDpi));
    {
        QPainter painter(&svg);
        chart.paint(painter, size);
    }
    return buffer.data();
}

QByteArray pngOf(const Chart& chart, const QSize& size) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    chart.toImage(size).save(&buffer, "PNG");
    return buffer.data();
}

} // namespace

Outcome saveChartPicture(const Chart& chart, const QSize& size, const QString& path) {
    const bool svg = path.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive);
    const QByteArray contents = svg ? svgOf(chart, size) : pngOf(chart, size);
    if (contents.isEmpty())
        return Failure{QStringLiteral("The chart could not be drawn.")};
    return writeFileAtomically(path, contents, kSharedFile);
}

} // namespace diurna
