/*
 * Helpers shared by the benchmarks: the median of repeated timings, the --runs option and the
 * tab-separated BENCH line that scripts read.
 */
#include "BenchMeasure.h"

#include <cstdio>

namespace diurna::bench {

// Sorts its own copy and takes the upper middle element: {1, 2, 3, 4} gives 3. No values give 0.
double median(std::vector<double> values) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

int runsOption(const QStringList& args, int fallback) {
    // Index 0 is the program itself. A count that does not parse still yields at least 1.
    if (const qsizetype at = args.indexOf(QStringLiteral("--runs")); at > 0 && at + 1 < args.size())
        return std::max(1, args[at + 1].toInt());
    return fallback;
}

void reportMeasure(const char* measure, double value, const char* unit, const char* goal) {
    // Four significant digits, but never an exponent for a large value.
    if (value >= 1000)
        std::printf("BENCH\t%s\t%.0f\t%s\t%s\n", measure, value, unit, goal);
    else
        std::printf("BENCH\t%s\t%.4g\t%s\t%s\n", measure, value, unit, goal);
    std::fflush(stdout);
}

} // namespace diurna::bench
