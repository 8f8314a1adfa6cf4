// The guideline interpretation must feel instant in the viewer and the side-by-side table must
// open at once: the whole interpretation of the largest download (744 measurements), from the
// loaded readings and from the database, and the table of a patient with 50 examinations of
// 24 hours each, on the embedded database.
//
//   build/bench/interpretation_bench [--runs N]

#include "analysis/DayPeriods.h"
#include "analysis/ExaminationComparison.h"
#include "analysis/InterpretationEngine.h"
#include "analysis/InterpretationReader.h"
#include "database/DataModule.h"
#include "database/DatabaseError.h"
#include "database/DayCount.h"
#include "frame/WallClock.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

using namespace diurna;

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kLargestDownload = 744;
constexpr int kExaminations = 50;

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

template <typename Step> double milliseconds(Step step) {
    const auto begin = Clock::now();
    step();
    return std::chrono::duration<double, std::milli>(Clock::now() - begin).count();
}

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

struct Generator {
    unsigned seed = 12345;
    int next(int spread) {
        seed = seed * 1103515245u + 12345u;
        return static_cast<int>((seed >> 16) % static_cast<unsigned>(spread));
    }
};

// One examination from `start`: its protocol (15/30 over `hours`), its six switches (awake
// 06:00 to 22:00) and `count` readings every `step` minutes, a few invalid and a few failed.
int storeExamination(TDMVesp& db, int betegAz, int number, double start, int hours, int count,
                     int step, Generator& random) {
    const int vizsAz = posted(db, "Vizsgalat",
                              {{QStringLiteral("VizsOrvAz"), 1},
                               {QStringLiteral("BetegAz"), betegAz},
                               {QStringLiteral("MuszTipus"), QStringLiteral("D")},
                               {QStringLiteral("VizsNev"), number},
                               {QStringLiteral("VizsTipus"), QStringLiteral("F")},
                               {QStringLiteral("StartIdo"), start}})
                           .key();
    posted(db, "VizsDay",
           {{QStringLiteral("VizsAz"), vizsAz},
            {QStringLiteral("VisIdo"), hours},
            {QStringLiteral("AktKez"), timeOfDay(6)},
            {QStringLiteral("AktInter"), 15},
            {QStringLiteral("PaszKez"), timeOfDay(22)},
            {QStringLiteral("PaszInter"), 30}});
    DayPeriods switches;
    for (int day = 0; day < 3; ++day) {
        switches.push_back({std::floor(start) + day + 6.0 / 24, 5});
        switches.push_back({std::floor(start) + day + 22.0 / 24, 4});
    }
    for (const DayPeriodSwitch& s : switches)
        posted(db, "Napszak",
               {{QStringLiteral("VizsAz"), vizsAz},
                {QStringLiteral("MeresIdo"), s.time},
                {QStringLiteral("Esemeny"), s.kind}});
    for (int i = 0; i < count; ++i) {
        const double at = start + i * step / 1440.0;
        const bool awake = isAwakeAt(switches, at);
        const int sys = (awake ? 132 : 114) + random.next(40) - 20;
        const int dia = (awake ? 82 : 68) + random.next(24) - 12;
        const bool failed = random.next(40) == 0;
        posted(db, "MerErtek",
               {{QStringLiteral("VizsAz"), vizsAz},
                {QStringLiteral("MeresSzam"), i + 1},
                {QStringLiteral("MeresIdo"), at},
                {QStringLiteral("Systole"), failed ? 0 : sys},
                {QStringLiteral("Diastole"), failed ? 0 : dia},
                {QStringLiteral("MAP"), failed ? 0 : dia + (sys - dia) / 3},
                {QStringLiteral("Pulzus"), failed ? 31 : 60 + random.next(30)},
                {QStringLiteral("Zajos"), 0},
                {QStringLiteral("Ebren"), awake},
                {QStringLiteral("Normal"), true},
                {QStringLiteral("Ervenyes"), random.next(25) != 0},
                {QStringLiteral("Esemeny"), failed ? 3 : 0}});
    }
    return vizsAz;
}

// A patient with office readings over the years and one drug.
int storePatient(TDMVesp& db, double firstDay, int days) {
    const int betegAz = posted(db, "Beteg",
                               {{QStringLiteral("VizsOrvAz"), 1},
                                {QStringLiteral("VezetekNev"), QStringLiteral("Kiss")},
                                {QStringLiteral("Tajszam"), QStringLiteral("111111110")}})
                            .key();
    for (int day = 0; day < days; day += 14)
        posted(db, "rendintvernyomas",
               {{QStringLiteral("BetegAzon"), betegAz},
                {QStringLiteral("MeresDatuma"), firstDay + day},
                {QStringLiteral("MeresIdeje"), timeOfDay(10)},
                {QStringLiteral("Systole"), 138 + day % 11},
                {QStringLiteral("Diastole"), 86 + day % 7},
                {QStringLiteral("Pulzus"), 72}});
    const int drug =
        posted(db, "gyogyszer", {{QStringLiteral("Gyogysznev"), QStringLiteral("AMLODIPIN")}})
            .key();
    posted(db, "betegdozis",
           {{QStringLiteral("BetegAz"), betegAz},
            {QStringLiteral("GyogyszAzon"), drug},
            {QStringLiteral("Hanyszor"), 1},
            {QStringLiteral("Dozis"), QStringLiteral("5 mg")}});
    return betegAz;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    int runs = 51;
    if (const qsizetype at = args.indexOf(QStringLiteral("--runs")); at > 0 && at + 1 < args.size())
        runs = std::max(1, args[at + 1].toInt());
    try {
        QTemporaryDir dir;
        HomeFolder home = HomeFolder::resolve(dir.path());
        if (auto prepared = home.prepare(); !prepared)
            throw DatabaseError(prepared.error());
        auto opened = TDMVesp::open(home, ProgramSettings{});
        if (!opened)
            throw DatabaseError(opened.error());
        TDMVesp& db = **opened;

        Generator random;
        const double firstStart = toDayCount(wallClock(QDate(2021, 3, 1), QTime(9, 0)));
        int largest = 0;
        int patient = 0;
        {
            TransactionScope scope(db);
            const int single = storePatient(db, firstStart - 60, 60);
            largest = storeExamination(db, single, 1, firstStart, 48, kLargestDownload, 4, random);
            patient = storePatient(db, firstStart - 60, kExaminations * 30 + 60);
            for (int k = 0; k < kExaminations; ++k)
                storeExamination(db, patient, k + 1, firstStart + 30 * k, 24, 24 * 4 + 1, 15,
                                 random);
            scope.commit();
        }

        const auto row = db.locateKey(u"Vizsgalat", largest);
        const InterpretationInput input =
            LoadInterpretationInput(db, *row, LoadPatientRecords(db, row->integer(u"BetegAz")));
        std::vector<double> computations, whole, tables;
        double sink = 0;
        for (int i = 0; i < runs * 20; ++i)
            computations.push_back(milliseconds([&] {
                sink += interpret(input, Guideline::Esh2023).twentyFourHours.sys.value_or(0);
            }));
        for (int i = 0; i < runs; ++i) {
            whole.push_back(milliseconds([&] {
                sink += interpretExamination(db, largest, Guideline::Esh2023)->quality.valid;
            }));
            tables.push_back(milliseconds([&] {
                sink += static_cast<double>(
                    compareExaminations(db, patient, Guideline::Esh2023)->size());
            }));
        }
        std::printf("%zu valid readings of %d; a patient with %d examinations of 24 hours\n",
                    input.readings.size(), kLargestDownload, kExaminations);
        std::printf("interpretation of the loaded readings:            %8.3f ms (goal well under "
                    "10 ms)\n",
                    median(computations));
        std::printf("interpretation with its loading from SQLite:      %8.3f ms\n", median(whole));
        std::printf("side-by-side table of the patient from SQLite:    %8.3f ms (goal under "
                    "100 ms)\n",
                    median(tables));
        return sink > 0 ? 0 : 1;
    } catch (const DatabaseError& error) {
        std::fprintf(stderr, "interpretation_bench: %s\n", error.what());
        return 1;
    }
}
