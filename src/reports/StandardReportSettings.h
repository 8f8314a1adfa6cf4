#pragma once

#include "frame/Configuration.h"

#include <array>

namespace diurna {

// What the standard report holds, as the user fixed it in its settings window: section STREP
// of the configuration, 39 switches, each on when missing. Read again at every use.
//   Rep1 patient report, Rep2 CV report, Rep3 statistics (curve page without options),
//   Rep4 measurement list, Rep5 findings (curve page with comments);
//   Corr1-Corr4 a correlation page of period 0-3;
//   Hist1-Hist16 a histogram of quantity (n-1) mod 4 for period (n-1) div 4;
//   Graf1-Graf7 a curve page in view mode 0 with option set 1-7, Graf8-Graf14 in view mode 1.
struct StandardReportSettings {
    static constexpr int kCorrelations = 4;
    static constexpr int kHistograms = 16;
    static constexpr int kCurves = 14;
    static constexpr int kKeyCount = 5 + kCorrelations + kHistograms + kCurves;

    bool patientReport = true;   // Rep1
    bool cvReport = true;        // Rep2
    bool statistics = true;      // Rep3
    bool measurementList = true; // Rep4
    bool findings = true;        // Rep5
    std::array<bool, kCorrelations> correlations{true, true, true, true};
    std::array<bool, kHistograms> histograms = allOn<kHistograms>();
    std::array<bool, kCurves> curves = allOn<kCurves>();
    // The patient's examinations side by side, after the other pages: key Comparison, which
    // stands apart from the 39 switches and is off unless it says 1.
    bool comparison = false;

    bool anyCorrelation() const;
    bool anyHistogram() const;
    bool anyCurve() const;

    // The key names in the order above, and the switches in that order.
    static QStringList keys();
    std::array<bool, kKeyCount> switches() const;
    void setSwitches(const std::array<bool, kKeyCount>& switches);

    static StandardReportSettings read(const Configuration& configuration);
    // Every switch, "1" or "0", in one write.
    Outcome write(Configuration& configuration) const;

    friend bool operator==(const StandardReportSettings&, const StandardReportSettings&) = default;

  private:
    template <std::size_t N> static constexpr std::array<bool, N> allOn() {
        std::array<bool, N> on{};
        on.fill(true);
        return on;
    }
};

} // namespace diurna
