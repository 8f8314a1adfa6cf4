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
    int count = 0;
    std::optional<RecordingSpan> span;
};

Attempts LoadAttempts(const TDMVesp& db, int vizsAz) {
    const Cursor rows =
        db.query(QStringLiteral("SELECT COUNT(*), MIN(MeresIdo), MAX(MeresIdo) FROM MerErtek "
                                "WHERE VizsAz = :v AND Esemeny IN (:automatic, :failed, :attempt)"),
                 {{QStringLiteral("v"), vizsAz},
                  {QStringLiteral("automatic"), EventCode::Automatic},
                  {QStringLiteral("failed"), EventCode::FailedAutomatic},
                  {QStringLiteral("attempt"), EventCode::FailedAttempt}});
    Attempts attempts;
    if (rows.isEmpty())
        return attempts;
    const Row& row = rows.rows().front();
    attempts.count = row.valueAt(0).toInt();
    if (attempts.count > 0)
        attempts.span = RecordingSpan{row.valueAt(1).toDouble(), row.valueAt(2).toDouble()};
    return attempts;
}

// The readings the schedule expected over the recording; without a schedule (or one that
// planned nothing there) the readings attempted.
int expectedReadings(const TDMVesp& db, const Row& examination, const Attempts& attempts) {
    if (!attempts.span)
        return 0;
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
        const double day = std::floor(row.dayCount(u"MeresDatuma"));
        const double time = row.dayCount(u"MeresIdeje");
        records.office.push_back(
            {day + (time - std::floor(time)), row.integer(u"Systole"), row.integer(u"Diastole")});
    }
    records.treated = db.count(u"betegdozis", {{QStringLiteral("BetegAz"), betegAz}}) > 0;
    return records;
}

std::vector<OfficeReading> officeReadingsFor(const std::vector<OfficeReading>& readings,
                                             double start, double end) {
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
    plan.specialOn =
        plan.specialInterval > 0 && !vizsDay.isNull(u"SpecKez") && !vizsDay.isNull(u"SpecVeg");
    if (plan.specialOn) {
        plan.specialStart = dayTimeOfDayCount(vizsDay.dayCount(u"SpecKez"));
        plan.specialEnd = dayTimeOfDayCount(vizsDay.dayCount(u"SpecVeg"));
    }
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
    input.readings = scheduledReadings(LoadAnalysisSeries(db, vizsAz), input.switches);
    const Attempts attempts = LoadAttempts(db, vizsAz);
    input.recording = attempts.span;
    input.expected = expectedReadings(db, examination, attempts);

    const double start = examination.dayCount(u"StartIdo");
    double end = examinationSpan(db, vizsAz).value_or(ExaminationSpan{start, start}).end;
    if (attempts.span)
        end = std::max(end, attempts.span->last);
    input.office = officeReadingsFor(patient.office, start, end);
    input.treated = patient.treated;
    return input;
}

Expected<Interpretation> interpretExamination(const TDMVesp& db, int vizsAz, Guideline guideline) {
    const auto examination = db.locateKey(u"Vizsgalat", vizsAz);
    if (!examination)
        return Failure{QStringLiteral("There is no examination %1.").arg(vizsAz)};
    const PatientRecords patient = LoadPatientRecords(db, examination->integer(u"BetegAz"));
    return interpret(LoadInterpretationInput(db, *examination, patient), guideline);
}

} // namespace diurna
