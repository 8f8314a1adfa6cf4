// The viewer's statistics page must feel instant: ComputeStatistics for the four periods over the
// largest download (744 measurements) with the day-period switches, and building the series of
// one examination from the database.
//
//   build/bench/analysis_bench [--runs N]

#include "BenchExamination.h"
#include "analysis/DayPeriods.h"
#include "analysis/MeasurementList.h"
#include "analysis/SeriesReader.h"
#include "analysis/StatisticsEngine.h"
#include "database/DataModule.h"
#include "database/DatabaseError.h"
#include "database/DayCount.h"
#include "frame/WallClock.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

using namespace diurna;

namespace {

using Clock = std::chrono::steady_clock;

// Matches the default reading count of a BenchExamination. At 4 minutes apart, 744 readings span
// 2976 minutes, which is 49 h 36 min.
constexpr int kMeasurements = 744;

// Takes the values by copy, sorts them and returns the element at size/2. With the default 51 runs
// that is the 26th of 51. For an even count such as 4 it is the upper of the two middle values, at
// index 2.
double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Times one call of step on the steady clock, which does not jump when the wall clock is set, and
// returns the elapsed milliseconds as a fraction.
template <typename Step> double milliseconds(Step step) {
    const auto begin = Clock::now();
    step();
    return std::chrono::duration<double, std::milli>(Clock::now() - begin).count();
}

// One examination of 744 measurements every 4 minutes from 2025-08-20 09:00.
int storeExamination(TDMVesp& db) {
    // Every row is posted inside this scope and committed only at the end, so an exception from
    // the store skips the commit.
    TransactionScope scope(db);
    bench::BenchRandom random;
    bench::BenchExamination exam;
    exam.count = kMeasurements;
    // Starting at 09:00, the readings run to 10:36 two days later, inside the three days of
    // switches that the store writes.
    exam.start = toDayCount(wallClock(QDate(2025, 8, 20), QTime(9, 0)));
    const int vizsAz = bench::storeExamination(db, exam, random);
    scope.commit();
    return vizsAz;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    int runs = 51;
    // indexOf returns -1 when the option is absent, and index 0 is the program itself, so only a
    // later "--runs" followed by a value counts. toInt yields 0 for text that is not a number, and
    // max raises that to 1.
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
        const int vizsAz = storeExamination(db);

        std::vector<double> loads, lists;
        AnalysisSeries series;
        DayPeriods periods;
        for (int i = 0; i < runs; ++i) {
            // One timing covers loading both the series and the day periods. The results of the
            // last run are kept for the statistics below.
            loads.push_back(milliseconds([&] {
                series = LoadAnalysisSeries(db, vizsAz);
                periods = LoadDayPeriods(db, vizsAz);
            }));
            // The measurement list is timed on its own and its result is discarded.
            lists.push_back(milliseconds(
                [&] { (void)LoadMeasurementList(db, vizsAz, MeasurementListTexts{}); }));
        }
        // Computed once, outside every timing, from the first and last sample time, so the timed
        // loop measures ComputeStatistics alone.
        const std::vector<double> switches =
            switchesWithin(periods, series.samples.front().time, series.samples.back().time);
        const ThresholdSet thresholds;
        std::vector<double> computations;
        int counted = 0;
        // Twenty times the runs, 1020 by default. Each timing covers all four periods, so 4080
        // calls are made with the default runs.
        for (int i = 0; i < runs * 20; ++i) {
            computations.push_back(milliseconds([&] {
                for (int period = 0; period <= 3; ++period)
                    counted += ComputeStatistics(series, thresholds,
                                                 static_cast<AnalysisPeriod>(period), switches)
                                   .n;
            }));
        }
        std::printf("series of %zu measurements with %zu switches\n", series.samples.size(),
                    switches.size());
        std::printf("building the series and day periods from SQLite: %8.3f ms\n", median(loads));
        std::printf("building the measurement list from SQLite:       %8.3f ms\n", median(lists));
        std::printf("ComputeStatistics, four periods with switches:   %8.3f ms (goal well under "
                    "10 ms)\n",
                    median(computations));
        // Summing n keeps every result in use, and the program fails with 1 when no statistics
        // counted anything.
        return counted > 0 ? 0 : 1;
    } catch (const DatabaseError& error) {
        std::fprintf(stderr, "analysis_bench: %s\n", error.what());
        return 1;
    }
}
