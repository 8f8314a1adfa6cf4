// The guideline interpretation must feel instant in the viewer and the side-by-side table must
// open at once: the whole interpretation of the largest download (744 measurements), from the
// loaded readings and from the database, and the tables of patients with 20 and 50 examinations
// of 24 hours each, on the embedded database.
//
//   build/bench/interpretation_bench [--runs N]

#include "BenchExamination.h"
#include "BenchMeasure.h"
#include "analysis/ExaminationComparison.h"
#include "analysis/InterpretationEngine.h"
#include "analysis/InterpretationReader.h"
#include "database/DataModule.h"
#include "database/DatabaseError.h"
#include "database/DayCount.h"
#include "frame/WallClock.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <cstdio>
#include <string>
#include <vector>

using namespace diurna;
using diurna::bench::median;
using diurna::bench::milliseconds;

namespace {

// Equals the default reading count of bench::BenchExamination.
constexpr int kLargestDownload = 744;
// The patients of the side-by-side table: 20 examinations, and 50.
constexpr int kExaminations[] = {20, 50};

// Appends a row to the named table, sets each column in the order given, posts it and returns the
// row so the caller can read its key.
Row posted(TDMVesp& db, const char* table, const ColumnValues& values) {
    Row row = db.append(QString::fromLatin1(table));
    for (const auto& [column, value] : values)
        row.setValue(column, value);
    db.post(row);
    return row;
}

// A time of day alone, expressed as a day count on kDayCountOrigin.
double timeOfDay(int hour) {
    return toDayCount(wallClock(kDayCountOrigin, QTime(hour, 0)));
}

// One examination of the patient from `start`: its protocol (15/30 over `hours`), its six
// switches (awake 06:00 to 22:00) and `count` readings every `step` minutes, a few invalid and a
// few failed.
int storeExamination(TDMVesp& db, int betegAz, int number, double start, int hours, int count,
                     int step) {
    // Copies the parameters into the shape shared with the other benches and returns only the
    // examination key from the stored result.
    bench::ExaminationShape shape;
    shape.measurements = count;
    shape.stepMinutes = step;
    shape.commentEvery = 0;
    shape.failedEvery = 40;
    shape.start = start;
    shape.hours = hours;
    shape.awakeInterval = 15;
    shape.asleepInterval = 30;
    shape.physician = 1;
    shape.patient = betegAz;
    shape.number = number;
    return bench::storeExamination(db, shape).vizsAz;
}

// A patient with office readings over the years and one drug.
int storePatient(TDMVesp& db, double firstDay, int days) {
    // The key is read from the returned row after it has been posted.
    const int betegAz = posted(db, "Beteg",
                               {{QStringLiteral("VizsOrvAz"), 1},
                                {QStringLiteral("VezetekNev"), QStringLiteral("Kiss")},
                                {QStringLiteral("Tajszam"), QStringLiteral("111111110")}})
                            .key();
    // One office reading every 14 days from firstDay. For 60 days that is days 0, 14, 28, 42 and
    // 56. Day 14 gives 138 + 3 = 141 over 86 + 0 = 86.
    for (int day = 0; day < days; day += 14)
        posted(db, "rendintvernyomas",
               {{QStringLiteral("BetegAzon"), betegAz},
                {QStringLiteral("MeresDatuma"), firstDay + day},
                {QStringLiteral("MeresIdeje"), timeOfDay(10)},
                {QStringLiteral("Systole"), 138 + day % 11},
                {QStringLiteral("Diastole"), 86 + day % 7},
                {QStringLiteral("Pulzus"), 72}});
    // The drug row is posted first so that its key can go into the dose row below.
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
    const int runs = bench::runsOption(app.arguments(), 51);
    try {
        QTemporaryDir dir;
        HomeFolder home = HomeFolder::resolve(dir.path());
        if (auto prepared = home.prepare(); !prepared)
            throw DatabaseError(prepared.error());
        auto opened = TDMVesp::open(home, ProgramSettings{});
        if (!opened)
            throw DatabaseError(opened.error());
        TDMVesp& db = **opened;

        // Each patient's office readings start 60 days before this examination start.
        const double firstStart = toDayCount(wallClock(QDate(2021, 3, 1), QTime(9, 0)));
        int largest = 0;
        std::vector<int> patients;
        {
            TransactionScope scope(db);
            const int single = storePatient(db, firstStart - 60, 60);
            // The largest download: 744 readings every 4 minutes with a 48-hour protocol.
            largest = storeExamination(db, single, 1, firstStart, 48, kLargestDownload, 4);
            for (const int examinations : kExaminations) {
                // The office readings span 30 days per examination plus 60 days. For 20
                // examinations that is 660 days and 48 readings (days 0 to 658); for 50 it is 1560
                // days and 112 readings.
                const int patient = storePatient(db, firstStart - 60, examinations * 30 + 60);
                patients.push_back(patient);
                for (int k = 0; k < examinations; ++k)
                    storeExamination(db, patient, k + 1, firstStart + 30 * k, 24, 24 * 4 + 1, 15);
            }
            // One commit covers all patients and examinations.
            scope.commit();
        }

        const auto row = db.locateKey(u"Vizsgalat", largest);
        // Loaded once, outside any timing, so the first timed loop measures interpret alone.
        const InterpretationInput input =
            LoadInterpretationInput(db, *row, LoadPatientRecords(db, row->integer(u"BetegAz")));
        std::vector<double> computations, whole;
        std::vector<std::vector<double>> tables(patients.size());
        double sink = 0;
        // Twenty times the runs, 1020 by default.
        for (int i = 0; i < runs * 20; ++i)
            computations.push_back(milliseconds([&] {
                // value_or(0) counts nothing when the result has no 24-hour systolic value. The
                // running sum keeps each result in use.
                sink += interpret(input, Guideline::Esh2023).twentyFourHours.sys.value_or(0);
            }));
        for (int i = 0; i < runs; ++i) {
            whole.push_back(milliseconds([&] {
                // This timing includes reading the examination from the database, unlike the loop
                // above.
                sink += interpretExamination(db, largest, Guideline::Esh2023)->quality.valid;
            }));
            // Each patient's table is timed once per run, right after the whole interpretation.
            for (size_t p = 0; p < patients.size(); ++p)
                tables[p].push_back(milliseconds([&] {
                    sink += static_cast<double>(
                        compareExaminations(db, patients[p], Guideline::Esh2023)->size());
                }));
        }
        // The number printed is the size of the loaded readings, set against the 744 stored.
        std::printf("%zu valid readings of %d; examinations of 24 hours side by side\n",
                    input.readings.size(), kLargestDownload);
        std::printf("interpretation of the loaded readings:            %8.3f ms (goal well under "
                    "10 ms)\n",
                    median(computations));
        std::printf("interpretation with its loading from SQLite:      %8.3f ms\n", median(whole));
        for (size_t p = 0; p < patients.size(); ++p)
            std::printf("side-by-side table of %2d examinations, SQLite:   %8.3f ms (goal under "
                        "100 ms)\n",
                        kExaminations[p], median(tables[p]));
        // Reports the interpretation median and each table median below, with the goal strings,
        // through bench::reportMeasure.
        bench::reportMeasure("guideline interpretation, 744 measurements", median(computations),
                             "ms", "< 10");
        for (size_t p = 0; p < patients.size(); ++p) {
            const std::string measure =
                "side-by-side table of " + std::to_string(kExaminations[p]) + " examinations";
            bench::reportMeasure(measure.c_str(), median(tables[p]), "ms", "< 100");
        }
        // Exits with 1 when every accumulated result was zero.
        return sink > 0 ? 0 : 1;
    } catch (const DatabaseError& error) {
        std::fprintf(stderr, "interpretation_bench: %s\n", error.what());
        return 1;
    }
}
