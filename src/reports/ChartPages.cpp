#include "reports/ChartPages.h"

#include "analysis/CorrelationChart.h"
#include "analysis/CurveChart.h"
#include "analysis/HistogramChart.h"
#include "analysis/ViewedExamination.h"
#include "reports/ReportImage.h"
#include "reports/SegmentStatistics.h"

namespace diurna {

void placeCurve(ReportImage& image, const SegmentView& segment, const CurveOptions& options,
                const ChartTexts& texts, const QSize& size) {
    CurveChart chart(texts, ChartForm::Report);
    chart.show(curveData(segment.series, segment.viewed.dayPeriods(), segment.viewed.thresholds(),
                         segment.from, segment.to, options.hourlyMeans),
               options);
    image.setPicture(chart.chart().toPicture(size), size);
}

void placeCorrelation(ReportImage& image, const SegmentView& segment, AnalysisPeriod period,
                      const ChartTexts& texts, const QSize& size) {
    CorrelationChart chart(texts, ChartForm::Report);
    chart.show(correlationPoints(segment.series, period), segment.from, segment.to, period);
    image.setPicture(chart.chart().toPicture(size), size);
}

void placeHistogram(ReportImage& image, const SegmentView& segment, const HistogramPage& page,
                    const ChartTexts& texts, const QSize& size) {
    HistogramChart chart(texts, ChartForm::Report);
    chart.show(histogramOf(segment.series, page.quantity, page.period), page.quantity, page.period,
               segment.from, segment.to);
    image.setPicture(chart.chart().toPicture(size), size);
}

} // namespace diurna
