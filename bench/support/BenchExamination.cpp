/*
 * Fills an embedded database with benchmark examinations and opens the home folders and sessions
 * the benchmarks run on. storeExamination posts every row through posted inside one
 * TransactionScope, committed only after the last measurement. It draws its pressures from a
 * Generator seeded by the examination number, so one shape gives the same rows on every run.
 * openBenchDatabase and benchSession each prepare the home folder first and turn a failed step
 * into a DatabaseError.
 */
#include "BenchExamination.h"

#include "analysis/DayPeriods.h"
#include "database/DatabaseError.h"
#include "database/DayCount.h"
#include "database/TransactionScope.h"
#include "frame/StartupSteps.h"
#include "frame/WallClock.h"

#include <cmath>

namespace diurna::bench {
namespace {

// Appends a row to the named table, sets the columns in the list's order, posts it and returns it,
// so callers can take its key() as the reference for later rows.
Row posted(TDMVesp& db, const char* table, const ColumnValues& values) {
    Row row = db.append(QString::fromLatin1(table));
    for (const auto& [column, value] : values)
        row.setValue(column, value);
    db.post(row);
    return row;
}

double timeOfDay(int hour) {
    return toDayCount(wallClock(kDayCountOrigin, QTime(hour, 0)));
}

// The same pressures on every run, so that runs and machines compare.
struct Generator {
    unsigned seed;
    // A linear congruential step that wraps modulo 2^32 in unsigned arithmetic; the high bits are
    // reduced to 0..spread-1. spread must be positive: callers pass constants, or failedEvery only
    // when it is above zero.
    int next(int spread) {
        seed = seed * 1103515245u + 12345u;
        return static_cast<int>((seed >> 16) % static_cast<unsigned>(spread));
    }
};

} // namespace

StoredExamination storeExamination(TDMVesp& db, const ExaminationShape& shape) {
    TransactionScope scope(db);
    StoredExamination stored;
    stored.start =
        shape.start != 0 ? shape.start : toDayCount(wallClock(QDate(2025, 8, 20), QTime(9, 0)));
    // Counts the steps between measurements, not the measurements: 744 every 4 minutes give 743 ×
    // 4 = 2972 minutes, about 2.064 days after start.
    stored.end = stored.start + (shape.measurements - 1) * shape.stepMinutes / 1440.0;
    // A nonzero key in the shape reuses an existing row; otherwise a new physician is posted
    // first, because a new patient row refers to its key.
    stored.physician = shape.physician != 0
                           ? shape.physician
                           : posted(db, "VizsOrv",
                                    {{QStringLiteral("VezetekNev"), QStringLiteral("Kovács")},
                                     {QStringLiteral("KeresztNev"), QStringLiteral("Éva")},
                                     {QStringLiteral("Pecsetszam"), QStringLiteral("51234")}})
                                 .key();
    stored.patient = shape.patient != 0
                         ? shape.patient
                         : posted(db, "Beteg",
                                  {{QStringLiteral("VizsOrvAz"), stored.physician},
                                   {QStringLiteral("VezetekNev"), QStringLiteral("Szőke")},
                                   {QStringLiteral("KeresztNev"), QStringLiteral("Anna")},
                                   {QStringLiteral("Tajszam"), QStringLiteral("123456788")}})
                               .key();
    // The programming time is stored 0.01 day, 14.4 minutes, before the first measurement.
    stored.vizsAz = posted(db, "Vizsgalat",
                           {{QStringLiteral("VizsOrvAz"), stored.physician},
                            {QStringLiteral("BetegAz"), stored.patient},
                            {QStringLiteral("MuszTipus"), QStringLiteral("D")},
                            {QStringLiteral("VizsNev"), shape.number},
                            {QStringLiteral("VizsTipus"), QStringLiteral("F")},
                            {QStringLiteral("FelProgIdo"), stored.start - 0.01},
                            {QStringLiteral("StartIdo"), stored.start}})
                        .key();
    posted(db, "VizsDay",
           {{QStringLiteral("VizsAz"), stored.vizsAz},
            {QStringLiteral("AktKez"), timeOfDay(6)},
            {QStringLiteral("AktInter"),
             shape.awakeInterval != 0 ? shape.awakeInterval : shape.stepMinutes},
            {QStringLiteral("PaszKez"), timeOfDay(22)},
            {QStringLiteral("PaszInter"),
             shape.asleepInterval != 0 ? shape.asleepInterval : shape.stepMinutes},
            {QStringLiteral("SpecKez"), timeOfDay(6)},
            {QStringLiteral("SpecVeg"), timeOfDay(10)},
            {QStringLiteral("SpecInter"), shape.stepMinutes},
            {QStringLiteral("VisIdo"), shape.hours}});
    DayPeriods switches;
    // Three days from the start's midnight cover the default 48 hours from 09:00: six switches,
    // kind 5 at 06:00 and kind 4 at 22:00 each day.
    for (int day = 0; day < 3; ++day) {
        const double date = std::floor(stored.start) + day;
        switches.push_back({date + 6.0 / 24, 5});
        switches.push_back({date + 22.0 / 24, 4});
    }
    for (const DayPeriodSwitch& s : switches)
        posted(db, "Napszak",
               {{QStringLiteral("VizsAz"), stored.vizsAz},
                {QStringLiteral("MeresIdo"), s.time},
                {QStringLiteral("Esemeny"), s.kind}});
    Generator random{12345u + static_cast<unsigned>(shape.number)};
    for (int i = 0; i < shape.measurements; ++i) {
        const double at = stored.start + i * shape.stepMinutes / 1440.0;
        const bool awake = isAwakeAt(switches, at);
        const double hour = (at - std::floor(at)) * 24;
        // Awake systole spans 108..147 and asleep 92..131; diastole spans 68..91 awake and 56..79
        // asleep.
        const int sys = (awake ? 128 : 112) + random.next(40) - 20;
        const int dia = (awake ? 80 : 68) + random.next(24) - 12;
        // The failure draw is taken only when failedEvery is positive, and the pulse draw only for
        // a reading that did not fail. Changing failedEvery therefore shifts every later value
        // drawn for the same seed.
        const bool failed = shape.failedEvery > 0 && random.next(shape.failedEvery) == 0;
        Row m = db.append(u"MerErtek");
        m.setInteger(u"VizsAz", stored.vizsAz);
        m.setInteger(u"MeresSzam", i + 1);
        m.setDayCount(u"MeresIdo", at);
        m.setInteger(u"Systole", failed ? 0 : sys);
        m.setInteger(u"Diastole", failed ? 0 : dia);
        // Integer division: systole 130 and diastole 80 give 80 + 50 / 3 = 96.
        m.setInteger(u"MAP", failed ? 0 : dia + (sys - dia) / 3);
        m.setInteger(u"Pulzus", failed ? 31 : 60 + random.next(30));
        m.setInteger(u"Zajos", random.next(10) == 0 ? 1 : 0);
        m.setFlag(u"Ebren", awake);
        // Normal is false from 06:00 up to 10:00, the span stored as SpecKez and SpecVeg.
        m.setFlag(u"Normal", !(hour >= 6 && hour < 10));
        m.setFlag(u"Ervenyes", random.next(25) != 0);
        m.setInteger(u"Esemeny", failed ? 3 : 0);
        // i = 0 is a multiple, so the first measurement carries a comment whenever commentEvery is
        // positive.
        if (shape.commentEvery > 0 && i % shape.commentEvery == 0)
            m.setText(u"Megjegyzes", QStringLiteral("felmegy a lépcsőn %1").arg(i + 1));
        db.post(m);
    }
    scope.commit();
    return stored;
}

std::unique_ptr<TDMVesp> openBenchDatabase(const QString& path) {
    const HomeFolder home = HomeFolder::resolve(path);
    if (auto prepared = home.prepare(); !prepared)
        throw DatabaseError(prepared.error());
    auto opened = TDMVesp::open(home, ProgramSettings{});
    if (!opened)
        throw DatabaseError(opened.error());
    return std::move(*opened);
}

Session benchSession(const HomeFolder& home) {
    if (auto prepared = home.prepare(); !prepared)
        throw DatabaseError(prepared.error());
    auto configuration = openConfigurationSession(home);
    if (!configuration)
        throw DatabaseError(configuration.error());
    auto language = loadLanguage(home, QStringLiteral("Eng.msg"));
    if (!language)
        throw DatabaseError(language.error());
    return Session{home, Settings(std::move(*configuration)), std::move(language->texts),
                   language->languageFile, language->helpPage};
}

} // namespace diurna::bench
