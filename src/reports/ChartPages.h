#pragma once

#include "analysis/PrintQueue.h"

#include <QPicture>
#include <QSize>

namespace diurna {

class ReportImage;
struct ChartTexts;
struct SegmentView;

// The charts of queued pages in their printed form, drawn by the same code as on the screen
// and copied into a report image as a recorded drawing of `size` pixels.
void placeCurve(ReportImage& image, const SegmentView& segment, const CurveOptions& options,
                const ChartTexts& texts, const QSize& size);
void placeCorrelation(ReportImage& image, const SegmentView& segment, AnalysisPeriod period,
                      const ChartTexts& texts, const QSize& size);
void placeHistogram(ReportImage& image, const SegmentView& segment, const HistogramPage& page,
                    const ChartTexts& texts, const QSize& size);

} // namespace diurna
