#include "database/DayCount.h"

#include "database/DatabaseError.h"
#include "frame/WallClock.h"

#include <cmath>

namespace diurna {
namespace {

constexpr double kMillisecondsPerDay = 86'400'000.0;

} // namespace

double toDayCount(const QDate& day) {
    if (!day.isValid())
        throw DatabaseError(QStringLiteral("an invalid date cannot be stored"));
    return static_cast<double>(kDayCountOrigin.daysTo(day));
}

double toDayCount(const QDateTime& moment) {
    // A local time that a daylight-saving change skips is invalid; storing it would lose it or
    // move it by an hour, so it is refused rather than guessed.
    if (!moment.isValid())
        throw DatabaseError(QStringLiteral("an invalid date-time cannot be stored"));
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
    return wallClock(day, QTime::fromMSecsSinceStartOfDay(static_cast<int>(milliseconds)));
}

} // namespace diurna
