#include "reports/StandardReportSettings.h"

#include <algorithm>

namespace diurna {
namespace {

const QString kSection = QStringLiteral("STREP");
const QString kComparison = QStringLiteral("Comparison");

bool anyOn(const auto& switches) {
    return std::any_of(switches.begin(), switches.end(), [](bool on) { return on; });
}

} // namespace

bool StandardReportSettings::anyCorrelation() const {
    return anyOn(correlations);
}
bool StandardReportSettings::anyHistogram() const {
    return anyOn(histograms);
}
bool StandardReportSettings::anyCurve() const {
    return anyOn(curves);
}

QStringList StandardReportSettings::keys() {
    QStringList keys;
    for (int n = 1; n <= 5; ++n)
        keys << QStringLiteral("Rep%1").arg(n);
    for (int n = 1; n <= kCorrelations; ++n)
        keys << QStringLiteral("Corr%1").arg(n);
    for (int n = 1; n <= kHistograms; ++n)
        keys << QStringLiteral("Hist%1").arg(n);
    for (int n = 1; n <= kCurves; ++n)
        keys << QStringLiteral("Graf%1").arg(n);
    return keys;
}

std::array<bool, StandardReportSettings::kKeyCount> StandardReportSettings::switches() const {
    std::array<bool, kKeyCount> all{};
    auto* out = all.begin();
    for (bool on : {patientReport, cvReport, statistics, measurementList, findings})
        *out++ = on;
    out = std::copy(correlations.begin(), correlations.end(), out);
    out = std::copy(histograms.begin(), histograms.end(), out);
    std::copy(curves.begin(), curves.end(), out);
    return all;
}

void StandardReportSettings::setSwitches(const std::array<bool, kKeyCount>& all) {
    auto in = all.begin();
    for (bool* on : {&patientReport, &cvReport, &statistics, &measurementList, &findings})
        *on = *in++;
    std::copy_n(in, kCorrelations, correlations.begin());
    in += kCorrelations;
    std::copy_n(in, kHistograms, histograms.begin());
    in += kHistograms;
    std::copy_n(in, kCurves, curves.begin());
}

StandardReportSettings StandardReportSettings::read(const Configuration& configuration) {
    // A switch is off only when it says so: a missing key, or one that is no number, is on.
    const QStringList names = keys();
    std::array<bool, kKeyCount> all{};
    for (int i = 0; i < kKeyCount; ++i) {
        bool number = false;
        const int value = configuration.text(kSection, names[i]).toInt(&number);
        all[i] = !number || value != 0;
    }
    StandardReportSettings settings;
    settings.setSwitches(all);
    settings.comparison = configuration.text(kSection, kComparison).trimmed() == QLatin1String("1");
    return settings;
}

Outcome StandardReportSettings::write(Configuration& configuration) const {
    const QStringList names = keys();
    const auto all = switches();
    ConfigValues values;
    for (int i = 0; i < kKeyCount; ++i)
        values.emplace_back(names[i], all[i] ? QStringLiteral("1") : QStringLiteral("0"));
    values.emplace_back(kComparison, comparison ? QStringLiteral("1") : QStringLiteral("0"));
    return configuration.write(kSection, values);
}

} // namespace diurna
