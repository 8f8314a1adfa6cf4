#include "analysis/CurveGeometry.h"

#include "analysis/Rounding.h"

namespace diurna {
namespace {

constexpr double kHour = 1.0 / 24;
constexpr double kMarginPerDay = 0.03125; // 45 minutes per day of the span

} // namespace

int curveGridStep(int plotHeight) {
    return nearest(static_cast<double>(plotHeight) / kCurveGridCells);
}

int thresholdLevel(int plotTop, int step, int threshold) {
    constexpr int kTopPressure = kCurveAxisTop - kPressureCurveOffset;
    return plotTop + step * (kTopPressure - threshold) / 10;
}

TimeAxisRange curveTimeAxis(double shownFrom, double shownTo, ChartForm form) {
    const double span = shownTo - shownFrom;
    TimeAxisRange axis;
    axis.minimum = shownFrom - kMarginPerDay * span;
    axis.maximum = form == ChartForm::Viewer ? shownTo + kMarginPerDay * span : shownTo + span / 24;
    axis.increment = span > 1 ? 2 * kHour : kHour;
    return axis;
}

std::vector<CommentLabel> commentLabels(const std::vector<CurvePoint>& points) {
    std::vector<CommentLabel> labels;
    const int count = static_cast<int>(points.size());
    for (int i = 0; i < count;) {
        const QString& text = points[static_cast<size_t>(i)].label;
        if (text.isEmpty()) {
            ++i;
            continue;
        }
        CommentLabel label{i, i, i, text};
        int j = i + 1;
        for (; j < count && points[static_cast<size_t>(j)].label == text; ++j) {
            label.last = j;
            if (points[static_cast<size_t>(j)].sys > points[static_cast<size_t>(label.highest)].sys)
                label.highest = j;
        }
        labels.push_back(label);
        i = j;
    }
    return labels;
}

} // namespace diurna
