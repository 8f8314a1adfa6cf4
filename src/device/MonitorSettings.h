#pragma once

#include <cstdint>
#include <optional>

namespace diurna {

// How the monitor measures the patient: cuff, first inflation, repeats and the inflation check.
// Only the hex family keeps these; a full programming takes them from the patient, a
// settings-only programming from the settings window. The defaults are those of a patient whose
// fields are empty.
struct MonitorSettings {
    static constexpr int kLowestPressureLimit = 130;
    static constexpr int kHighestPressureLimit = 300;
    static constexpr int kDefaultPressureLimit = 170;

    uint8_t cuffType = 1; // 0 normal, 1 large, 2 child, 3 baby
    // The first inflation in mmHg; without one the monitor inflates to its previous reading
    // plus 35 mmHg.
    std::optional<uint8_t> fixedInitialPressure;
    bool repeatFailed = false;
    int pressureLimit = kDefaultPressureLimit; // mmHg
    bool inflationCheck = false;
    // The inflation time multiplier (0.1 to 10.1) the settings window sends when the user has
    // unlocked it there; without one the monitor keeps its own inflation time factor.
    std::optional<double> inflationTimeMultiplier;

    friend bool operator==(const MonitorSettings&, const MonitorSettings&) = default;
};

// The limit of the first inflation as the monitor takes it: mmHg above 130, the limit held to
// 130..300 first.
uint8_t pressureLimitCode(int pressureLimit);
// The inflation time factor as the monitor takes it: (multiplier - 0.1) / 0.05, the multiplier
// held to 0.1..10.1 first (1 is 18).
uint8_t inflationFactorCode(double multiplier);

} // namespace diurna
