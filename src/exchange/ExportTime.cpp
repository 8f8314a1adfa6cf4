#include "exchange/ExportTime.h"

#include "database/DayCount.h"

#include <QDateTime>
#include <cstdlib>

namespace diurna {

int examinationUtcOffset(double programmedAt, double fallback) {
    const double moment = programmedAt != 0 ? programmedAt : fallback;
    const QDateTime wall = fromDayCount(moment);
    QDateTime local(wall.date(), wall.time(), Qt::LocalTime);
    // A time the spring-forward change skips exists on no local clock: the offset of an hour
    // earlier is the one the clocks showed when they were last right.
    if (!local.isValid())
        local = QDateTime(wall.date(), wall.time().addSecs(-3600), Qt::LocalTime);
    return local.isValid() ? local.offsetFromUtc() : 0;
}

QString isoDateTime(double dayCount, int offsetSeconds) {
    const QDateTime wall = fromDayCount(dayCount);
    const int minutes = std::abs(offsetSeconds) / 60;
    return wall.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) +
           (offsetSeconds < 0 ? QLatin1Char('-') : QLatin1Char('+')) +
           QStringLiteral("%1:%2")
               .arg(minutes / 60, 2, 10, QLatin1Char('0'))
               .arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

} // namespace diurna
