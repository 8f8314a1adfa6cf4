/*
 * Gathers everything the interpretation of one stored examination needs and hands it to interpret.
 * LoadInterpretationInput reads the day-period switches and then makes one measurement query,
 * which yields both the reading series and the attempted readings. From those it derives the
 * expected count through the stored schedule and the recording span, and it picks the office
 * readings that fall in a window around the examination. Patient rows come in through
 * PatientRecords as a parameter, so a caller can read them once with LoadPatientRecords and reuse
 * them for several examinations. interpretExamination chains the steps for a single examination
 * key.
 */
#include "analysis/InterpretationReader.h"

#include "analysis/EventCode.h"
#include "analysis/ExaminationStatistics.h"
#include "analysis/InterpretationEngine.h"
#include "analysis/RecordingSchedule.h"
#include "analysis/SeriesReader.h"
#include "database/DataModule.h"
#include "examinations/WallClockStamp.h"

#include <algorithm>
#include <cmath>

namespace diurna {
namespace {

constexpr double kOfficeDaysBefore = 30;

// The readings the monitor attempted by its schedule: automatic ones, failed ones and the marks
// of failed attempts.
struct Attempts {
    // Each call to add raises this by one, so it counts attempt rows, not distinct times.
    int count = 0;
    // Stays nullopt until the first add, and every later reader takes that as "nothing was
    // attempted".
    std::optional<RecordingSpan> span;

    // Widens the span by min and max, so rows need not come in time order: adding 5.2 and then 5.1
    // gives {5.1, 5.2} with count 2.
    void add(double time) {
        ++count;
        span = span ? RecordingSpan{std::min(span->first, time), std::max(span->last, time)}
                    : RecordingSpan{time, time};
    }
};

// Manual is not among these codes, so a manual reading enters the series but never the attempt
// count or span.
bool attempted(int event) {
    return event == EventCode::Automatic || event == EventCode::FailedAutomatic ||
           event == EventCode::FailedAttempt;
}

// Everything the interpretation takes from the examination's measurement rows, read in one
// query: the series of automatic and manual readings in time order, and the attempts.
struct MeasurementRows {
    AnalysisSeries series;
    Attempts attempts;
};

// The SQL keeps rows whose event is at most Manual or is one of the two failure codes. The loop
// then sorts each row into samples, attempts, or both. Ordering by MerErtAz after MeresIdo fixes
// the order of readings that share a time.
MeasurementRows LoadMeasurementRows(const TDMVesp& db, int vizsAz) {
    // Only the columns the interpretation reads: the whole rows would take as long again.
    const Cursor rows = db.query(
        QStringLiteral("SELECT MeresIdo, Systole, Diastole, Pulzus, Ebren, Ervenyes, Esemeny "
                       "FROM MerErtek WHERE VizsAz = :v AND (Esemeny <= :manual OR Esemeny IN "
                       "(:failed, :attempt)) ORDER BY MeresIdo, MerErtAz"),
        {{QStringLiteral("v"), vizsAz},
         {QStringLiteral("manual"), EventCode::Manual},
         {QStringLiteral("failed"), EventCode::FailedAutomatic},
         {QStringLiteral("attempt"), EventCode::FailedAttempt}});
    MeasurementRows read;
    // The row count is only an upper bound here, because rows with a failure code above Manual add
    // no sample.
    read.series.samples.reserve(static_cast<size_t>(rows.count()));
    for (const Row& row : rows) {
        const double time = row.dayCount(u"MeresIdo");
        // valueAt indices follow the SELECT list, so index 6 is Esemeny and indices 1 to 5 are
        // Systole to Ervenyes.
        const int event = row.valueAt(6).toInt();
        if (event <= EventCode::Manual) {
            MeasurementSample sample;
            sample.time = time;
            sample.sys = static_cast<quint16>(row.valueAt(1).toInt());
            sample.dia = static_cast<quint16>(row.valueAt(2).toInt());
            sample.pulse = static_cast<quint16>(row.valueAt(3).toInt());
            sample.awake = row.valueAt(4).toBool();
            sample.valid = row.valueAt(5).toBool();
            sample.manual = event == EventCode::Manual;
            read.series.samples.push_back(sample);
        }
        if (attempted(event))
            read.attempts.add(time);
    }
    // Called once, after every sample is pushed.
    read.series.ResetRange();
    return read;
}

// The readings the schedule expected over the recording; without a schedule (or one that
// planned nothing there) the readings attempted.
int expectedReadings(const TDMVesp& db, const Row& examination, const Attempts& attempts) {
    // With no attempts there is no span to count in, so the schedule is not even looked up.
    if (!attempts.span)
        return 0;
    // The schedule is planned from the examination's StartIdo, and only the planned times inside
    // the attempt span count. A result of zero falls back to the attempt count.
    if (const auto protocol = db.locateKey(u"VizsDay", examination.key())) {
        if (const auto plan = storedSchedule(*protocol)) {
            const int planned =
                countWithin(plannedTimes(*plan, examination.dayCount(u"StartIdo")), *attempts.span);
            if (planned > 0)
                return planned;
        }
    }
    return attempts.count;
}

} // namespace

PatientRecords LoadPatientRecords(const TDMVesp& db, int betegAz) {
    PatientRecords records;
    for (const Row& row : db.officeReadings(betegAz)) {
        // The date and the time of day sit in separate columns: the whole day comes from
        // MeresDatuma and the fraction from MeresIdeje, so day 45000 with a time of 0.5 gives
        // 45000.5.
        const double day = std::floor(row.dayCount(u"MeresDatuma"));
        const double time = row.dayCount(u"MeresIdeje");
        records.office.push_back(
            {day + (time - std::floor(time)), row.integer(u"Systole"), row.integer(u"Diastole")});
    }
    // The dose rows carry no dates, so a single row for the patient is enough to make them
    // treated.
    records.treated = db.count(u"betegdozis", {{QStringLiteral("BetegAz"), betegAz}}) > 0;
    return records;
}

std::vector<OfficeReading> officeReadingsFor(const std::vector<OfficeReading>& readings,
                                             double start, double end) {
    // Both bounds are whole days and inclusive. max(start, end) keeps the start day covered even
    // when end is earlier: a start of 1000.4 with an end of 1001.9 accepts days 970 to 1001.
    const double firstDay = std::floor(start) - kOfficeDaysBefore;
    const double lastDay = std::floor(std::max(start, end));
    std::vector<OfficeReading> within;
    for (const OfficeReading& r : readings) {
        const double day = std::floor(r.time);
        // A reading without both pressures says nothing about either.
        if (day >= firstDay && day <= lastDay && r.sys > 0 && r.dia > 0)
            within.push_back(r);
    }
    return within;
}

std::optional<MeasurementPlan> storedSchedule(const Row& vizsDay) {
    MeasurementPlan plan;
    plan.hours = vizsDay.integer(u"VisIdo");
    plan.awakeStart = dayTimeOfDayCount(vizsDay.dayCount(u"AktKez"));
    plan.asleepStart = dayTimeOfDayCount(vizsDay.dayCount(u"PaszKez"));
    plan.awakeInterval = vizsDay.integer(u"AktInter");
    plan.asleepInterval = vizsDay.integer(u"PaszInter");
    plan.specialInterval = vizsDay.integer(u"SpecInter");
    // The special period counts only with a positive interval and both bounds set; otherwise
    // specialStart and specialEnd keep their defaults.
    plan.specialOn =
        plan.specialInterval > 0 && !vizsDay.isNull(u"SpecKez") && !vizsDay.isNull(u"SpecVeg");
    if (plan.specialOn) {
        plan.specialStart = dayTimeOfDayCount(vizsDay.dayCount(u"SpecKez"));
        plan.specialEnd = dayTimeOfDayCount(vizsDay.dayCount(u"SpecVeg"));
    }
    // The plan is rejected when it has no hours or when no period has a positive interval to
    // measure at.
    if (plan.hours <= 0 || (plan.awakeInterval <= 0 && plan.asleepInterval <= 0 &&
                            (!plan.specialOn || plan.specialInterval <= 0)))
        return std::nullopt;
    return plan;
}

InterpretationInput LoadInterpretationInput(const TDMVesp& db, const Row& examination,
                                            const PatientRecords& patient) {
    const int vizsAz = examination.key();
    InterpretationInput input;
    input.examination = vizsAz;
    input.switches = LoadDayPeriods(db, vizsAz);
    const MeasurementRows rows = LoadMeasurementRows(db, vizsAz);
    input.readings = scheduledReadings(rows.series, input.switches);
    const Attempts& attempts = rows.attempts;
    input.recording = attempts.span;
    input.expected = expectedReadings(db, examination, attempts);

    const double start = examination.dayCount(u"StartIdo");
    // Without a stored span, end falls back to start, and the last attempt pushes it later
    // whenever it is later.
    double end = examinationSpan(db, vizsAz).value_or(ExaminationSpan{start, start}).end;
    if (attempts.span)
        end = std::max(end, attempts.span->last);
    input.office = officeReadingsFor(patient.office, start, end);
    input.treated = patient.treated;
    return input;
}

Expected<Interpretation> interpretExamination(const TDMVesp& db, int vizsAz, Guideline guideline) {
    const auto examination = db.locateKey(u"Vizsgalat", vizsAz);
    // Any missing examination stops here, before any patient or measurement rows are read.
    if (!examination)
        return Failure{QStringLiteral("There is no examination %1.").arg(vizsAz)};
    const PatientRecords patient = LoadPatientRecords(db, examination->integer(u"BetegAz"));
    return interpret(LoadInterpretationInput(db, *examination, patient), guideline);
}

} // namespace diurna
