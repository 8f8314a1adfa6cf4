// The viewer's statistics page must feel instant: ComputeStatistics for the four periods over the
// largest download (744 measurements) with the day-period switches, and building the series of
// one examination from the database.
//
//   build/bench/analysis_bench [--runs N]

#include "BenchExamination.h"
#include "BenchMeasure.h"
#include "analysis/DayPeriods.h"
#include "analysis/MeasurementList.h"
#include "analysis/SeriesReader.h"
#include "analysis/StatisticsEngine.h"
#include "database/DatabaseError.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <cstdio>
#include <vector>

using namespace diurna;
using namespace diurna::bench;

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int runs = runsOption(app.arguments(), 51);
    try {
        QTemporaryDir dir;
        const auto opened = openBenchDatabase(dir.path());
        TDMVesp& db = *opened;
        const int vizsAz = storeExamination(db).vizsAz;

        std::vector<double> loads, lists;
        AnalysisSeries series;
        DayPeriods periods;
        for (int i = 0; i < runs; ++i) {
            loads.push_back(milliseconds([&] {
                series = LoadAnalysisSeries(db, vizsAz);
                periods = LoadDayPeriods(db, vizsAz);
            }));
            lists.push_back(milliseconds(
                [&] { (void)LoadMeasurementList(db, vizsAz, MeasurementListTexts{}); }));
        }
        const std::vector<double> switches =
            switchesWithin(periods, series.samples.front().time, series.samples.back().time);
        const ThresholdSet thresholds;
        std::vector<double> computations;
        int counted = 0;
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
        reportMeasure("statistics of the four periods, 744 measurements", median(computations),
                      "ms", "< 10");
        reportMeasure("series and day periods of 744 measurements from SQLite", median(loads),
                      "ms");
        return counted > 0 ? 0 : 1;
    } catch (const DatabaseError& error) {
        std::fprintf(stderr, "analysis_bench: %s\n", error.what());
        return 1;
    }
}
