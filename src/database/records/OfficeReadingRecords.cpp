/*
 * Stores, deletes and reads office blood-pressure readings, where each reading keeps its day and
 * its time of day as two separate day counts. officeReadingMoment joins them back into one moment,
 * and officeReadingMeans averages a cursor of readings.
 */
#include "database/records/OfficeReadingRecords.h"

#include "database/DataModule.h"
#include "database/DayCount.h"
#include "frame/WallClock.h"

#include <cmath>

namespace diurna {

int addOfficeReading(TDMVesp& db, int betegAz, const OfficeReadingValues& values,
                     const QDateTime& taken) {
    Row reading = db.append(u"rendintvernyomas");
    reading.setInteger(u"BetegAzon", betegAz);
    reading.setDayCount(u"MeresDatuma", toDayCount(taken.date()));
    // The time alone, on the origin day: a wall-clock time of day, never a local moment.
    reading.setDayCount(u"MeresIdeje", toDayCount(wallClock(kDayCountOrigin, taken.time())));
    reading.setInteger(u"Systole", values.systole);
    reading.setInteger(u"Diastole", values.diastole);
    reading.setInteger(u"Pulzus", values.pulse);
    db.post(reading);
    return reading.key();
}

void deleteOfficeReading(TDMVesp& db, int vernyAzon) {
    db.removeWhere(u"rendintvernyomas", {{QStringLiteral("VernyAzon"), vernyAzon}});
}

OfficeReadingValues officeReadingValuesOf(const Row& reading) {
    return {reading.integer(u"Systole"), reading.integer(u"Diastole"), reading.integer(u"Pulzus")};
}

QDateTime officeReadingMoment(const Row& reading) {
    // Only the whole days of the date column and only the fraction of the time column are used, so
    // a stray fraction in MeresDatuma or a date part in MeresIdeje is ignored: day 45000.7 with
    // time 2.25 gives 45000.25, six o'clock on that day.
    const double day = std::floor(reading.dayCount(u"MeresDatuma"));
    const double time = reading.dayCount(u"MeresIdeje");
    return fromDayCount(day + (time - std::floor(time)));
}

std::optional<OfficeReadingValues> officeReadingMeans(const Cursor& readings) {
    if (readings.isEmpty())
        return std::nullopt;
    // The sums are long long so that many readings cannot overflow int before the division, which
    // then drops the fraction (systoles 120 and 125 give 122).
    long long systole = 0, diastole = 0, pulse = 0;
    for (const Row& row : readings) {
        systole += row.integer(u"Systole");
        diastole += row.integer(u"Diastole");
        pulse += row.integer(u"Pulzus");
    }
    const long long count = readings.count();
    return OfficeReadingValues{static_cast<int>(systole / count),
                               static_cast<int>(diastole / count), static_cast<int>(pulse / count)};
}

} // namespace diurna
