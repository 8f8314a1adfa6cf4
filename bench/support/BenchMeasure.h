#pragma once

#include <QStringList>
#include <algorithm>
#include <chrono>
#include <vector>

namespace diurna::bench {

double median(std::vector<double> values);

// The milliseconds one call of `step` takes.
template <typename Step> double milliseconds(Step step) {
    const auto begin = std::chrono::steady_clock::now();
    step();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin)
        .count();
}

// The value of "--runs N" among the arguments (at least 1), or `fallback`.
int runsOption(const QStringList& args, int fallback);

// One line of the benchmark table for scripts/bench, after the benchmark's own readable lines:
//   BENCH<TAB>measure<TAB>value<TAB>unit<TAB>goal
// `goal` is empty where there is none.
void reportMeasure(const char* measure, double value, const char* unit, const char* goal = "");

} // namespace diurna::bench
