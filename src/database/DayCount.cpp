#include "database/DayCount.h"

#include <cmath>

namespace diurna {
namespace {

constexpr double kMillisecondsPerDay = 86'400'000.0;

} // namespace

double toDayCount(const QDate& day) {
    return static_cast<double>(kDayCountOrigin.daysTo(day));
}

double toDayCount(const QDateTime& moment) {
    return toDayCount(moment.date()) + moment.time().msecsSinceStartOfDay() / kMillisecondsPerDay;
}

QDateTime fromDayCount(double dayCount) {
    double whole = std::floor(dayCount);
    auto milliseconds = static_cast<qint64>(std::llround((dayCount - whole) * kMillisecondsPerDay));
    if (milliseconds >= static_cast<qint64>(kMillisecondsPerDay)) {
        whole += 1;
        milliseconds = 0;
    }
    const QDate day = kDayCountOrigin.addDays(static_cast<qint64>(whole));
    return QDateTime(day, QTime::fromMSecsSinceStartOfDay(static_cast<int>(milliseconds)));
}

} // namespace diurna
