/*
 * Reads a patient's period times and last examination number from MerTerv, and creates the row
 * with the defaults when it is missing.
 */
#include "examinations/PeriodTimes.h"

#include "database/DataModule.h"
#include "examinations/WallClockStamp.h"

namespace diurna {
namespace {

DayTime timeOr(const Row& row, QStringView column, DayTime fallback) {
    // An empty column gives the fallback; otherwise the stored day count is turned into a time of
    // day.
    return row.isNull(column) ? fallback : dayTimeOfDayCount(row.dayCount(column));
}

} // namespace

PeriodTimes periodTimesOf(TDMVesp& db, int betegAz) {
    const PeriodTimes defaults;
    std::optional<Row> row = db.locateKey(u"MerTerv", betegAz);
    if (!row) {
        Row created = db.append(u"MerTerv");
        created.setInteger(u"BetegAz", betegAz);
        created.setDayCount(u"AktKez", dayCountOfDayTime(defaults.awakeStart));
        created.setDayCount(u"PaszKez", dayCountOfDayTime(defaults.asleepStart));
        created.setDayCount(u"SpecKez", dayCountOfDayTime(defaults.specialStart));
        created.setDayCount(u"SpecVeg", dayCountOfDayTime(defaults.specialEnd));
        created.setInteger(u"VizsSzam", 0);
        db.post(created);
        // The new row holds exactly the defaults, so they are returned without reading the row
        // back.
        return defaults;
    }
    PeriodTimes times;
    times.awakeStart = timeOr(*row, u"AktKez", defaults.awakeStart);
    times.asleepStart = timeOr(*row, u"PaszKez", defaults.asleepStart);
    times.specialStart = timeOr(*row, u"SpecKez", defaults.specialStart);
    times.specialEnd = timeOr(*row, u"SpecVeg", defaults.specialEnd);
    times.lastNumber = row->integer(u"VizsSzam");
    return times;
}

} // namespace diurna
