#include "analysis/ChartTexts.h"

#include "frame/Session.h"

namespace diurna {

ChartTexts chartTexts(const Session& session) {
    ChartTexts t;
    const auto text = [&session](int number, const QString& english) {
        return session.text(number, english);
    };
    t.dateTimeFormat = text(237, t.dateTimeFormat);
    t.timeFormat = text(238, t.timeFormat);
    t.curveTitle = text(196, t.curveTitle);
    t.correlationTitle = text(197, t.correlationTitle);
    t.histogramTitle = text(198, t.histogramTitle);
    t.hourlyAverages = text(268, t.hourlyAverages);
    t.time = text(58, t.time);
    t.sys = text(362, t.sys);
    const int quantities[] = {221, 222, 366, 367};
    for (size_t i = 0; i < t.quantityNames.size(); ++i)
        t.quantityNames[i] = text(quantities[i], t.quantityNames[i]);
    for (size_t i = 0; i < t.periodNames.size(); ++i)
        t.periodNames[i] = text(270 + static_cast<int>(i), t.periodNames[i]);
    return t;
}

} // namespace diurna
