// The guideline interpretation must feel instant in the viewer and the side-by-side table must
// open at once: the whole interpretation of the largest download (744 measurements), from the
// loaded readings and from the database, and the table of a patient with 50 examinations of
// 24 hours each, on the embedded database.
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
#include <vector>

using namespace diurna;
using diurna::bench::median;
using diurna::bench::milliseconds;

namespace {

constexpr int kLargestDownload = 744;
constexpr int kExaminations = 50;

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

// One examination of the patient from `start`: its protocol (15/30 over `hours`), its six
// switches (awake 06:00 to 22:00) and `count` readings every `step` minutes, a few invalid and a
// few failed.
int storeExamination(TDMVesp& db, int betegAz, int number, double start, int hours, int count,
                     int step) {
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

        const double firstStart = toDayCount(wallClock(QDate(2021, 3, 1), QTime(9, 0)));
        int largest = 0;
        int patient = 0;
        {
            TransactionScope scope(db);
            const int single = storePatient(db, firstStart - 60, 60);
            largest = storeExamination(db, single, 1, firstStart, 48, kLargestDownload, 4);
            patient = storePatient(db, firstStart - 60, kExaminations * 30 + 60);
            for (int k = 0; k < kExaminations; ++k)
                storeExamination(db, patient, k + 1, firstStart + 30 * k, 24, 24 * 4 + 1, 15);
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
        bench::reportMeasure("guideline interpretation, 744 measurements", median(computations),
                             "ms", "< 10");
        bench::reportMeasure("side-by-side table of 50 examinations", median(tables), "ms",
                             "< 100");
        return sink > 0 ? 0 : 1;
    } catch (const DatabaseError& error) {
        std::fprintf(stderr, "interpretation_bench: %s\n", error.what());
        return 1;
    }
}
