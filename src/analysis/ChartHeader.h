#pragma once

#include "analysis/ChartTexts.h"

#include <QString>

namespace diurna {

class ChartCanvas;

// What stands at the top of every chart: the segment it shows in blue bold ("from-to" in the
// date-and-time format on the screen, "from - to" in the time format on a page) and its title.
struct ChartHeader {
    double from = 0;
    double to = 0;
    QString title;
    QString note; // printed pages of hourly averages: "(Hourly averages)"
};

QString segmentText(double from, double to, const ChartTexts& texts, ChartForm form);

// The header's height in pixels, for the chart's top margin.
int chartHeaderHeight(ChartForm form);

void drawChartHeader(ChartCanvas& canvas, const ChartHeader& header, const ChartTexts& texts,
                     ChartForm form);

} // namespace diurna
