#include "analysis/SeriesReader.h"

#include "analysis/EventCode.h"
#include "database/DataModule.h"

namespace diurna {

MeasurementSample sampleOf(const Row& row) {
    MeasurementSample sample;
    sample.time = row.dayCount(u"MeresIdo");
    sample.sys = static_cast<quint16>(row.integer(u"Systole"));
    sample.dia = static_cast<quint16>(row.integer(u"Diastole"));
    sample.map = static_cast<quint16>(row.integer(u"MAP"));
    sample.pulse = static_cast<quint16>(row.integer(u"Pulzus"));
    sample.awake = row.flag(u"Ebren");
    if (!row.flag(u"Normal"))
        sample.measurementClass = PeriodKind::Special;
    else
        sample.measurementClass = sample.awake ? PeriodKind::Awake : PeriodKind::Asleep;
    sample.valid = row.flag(u"Ervenyes");
    sample.manual = row.integer(u"Esemeny") == EventCode::Manual;
    sample.comment = row.text(u"Megjegyzes").left(kCommentLimit);
    return sample;
}

AnalysisSeries LoadAnalysisSeries(const TDMVesp& db, int vizsAz) {
    AnalysisSeries series;
    const Cursor events = db.patientEvents(vizsAz);
    series.events.reserve(static_cast<size_t>(events.count()));
    for (const Row& row : events)
        series.events.push_back(row.dayCount(u"MeresIdo"));
    const Cursor rows = db.seriesMeasurements(vizsAz);
    series.samples.reserve(static_cast<size_t>(rows.count()));
    for (const Row& row : rows)
        series.samples.push_back(sampleOf(row));
    series.ResetRange();
    return series;
}

DayPeriods LoadDayPeriods(const TDMVesp& db, int vizsAz) {
    DayPeriods periods;
    for (const Row& row : db.dayPeriods(vizsAz))
        periods.push_back({row.dayCount(u"MeresIdo"), row.integer(u"Esemeny")});
    return periods;
}

} // namespace diurna
