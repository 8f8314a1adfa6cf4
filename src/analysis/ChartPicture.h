#pragma once

#include "frame/Expected.h"

#include <QSize>
#include <QString>

namespace diurna {

class Chart;

// Writes the chart drawn at `size` into a file: an SVG drawing when the name ends in ".svg",
// otherwise a PNG picture. The file is written whole or not at all.
Outcome saveChartPicture(const Chart& chart, const QSize& size, const QString& path);

} // namespace diurna
