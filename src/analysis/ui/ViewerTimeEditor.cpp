#include "analysis/ui/ViewerTimeEditor.h"

#include "database/DayCount.h"
#include "examinations/ui/InterDay.h"
#include "frame/WallClock.h"

#include <QApplication>

namespace diurna {
namespace {

// A stored time as the wall-clock date-time the dialog steps through, and back.
QDateTime wallClockOf(double dayCount) {
    const QDateTime stored = fromDayCount(dayCount);
    return wallClock(stored.date(), stored.time());
}

} // namespace

std::function<std::optional<double>(const TimeEditRequest&)> interDayTimeEditor(Session& session) {
    return [&session](const TimeEditRequest& request) -> std::optional<double> {
        InterDay editor(session, QApplication::activeModalWidget());
        const auto chosen =
            editor.choose(wallClockOf(request.value), wallClockOf(request.bounds.lower),
                          wallClockOf(request.bounds.upper), request.label);
        if (!chosen)
            return std::nullopt;
        return toDayCount(*chosen);
    };
}

} // namespace diurna
