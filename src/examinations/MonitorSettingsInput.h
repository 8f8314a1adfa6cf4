#pragma once

#include "device/MonitorSettings.h"

#include <QString>
#include <optional>

namespace diurna {

class Row;

// The current patient's monitor settings as the settings window shows them. Empty or unreadable
// columns give the window's defaults: the previous reading plus 35 mmHg (with 160 shown for the
// fixed pressure), the normal cuff, both switches off and a limit of 170 mmHg.
struct MonitorSettingsInput {
    static constexpr int kDefaultFixedPressure = 160;
    static constexpr int kLowestFixedPressure = 130;
    static constexpr int kHighestFixedPressure = 200;

    bool fixedPressure = false; // false: the previous reading plus 35 mmHg
    int pressure = kDefaultFixedPressure;
    int cuffType = 0; // 0 normal, 1 large, 2 child, 3 baby
    bool repeatFailed = false;
    int pressureLimit = MonitorSettings::kDefaultPressureLimit;
    bool inflationCheck = false;

    static MonitorSettingsInput ofPatient(const Row& patient);
    // Celnyomas (-1 for the previous reading plus 35 mmHg), Mandzsetta, Hibaismetles,
    // F_Hatarertek and F_Vizsgalat; the caller posts the row.
    void storeInto(Row& patient) const;
    // What the settings-only programming sends; the multiplier only when the user unlocked it.
    MonitorSettings toMonitor(std::optional<double> inflationTimeMultiplier) const;

    bool operator==(const MonitorSettingsInput&) const = default;
};

// The corrections made when a field of the settings window is left. The fixed pressure: outside
// 130..200 or not a number becomes "160". The limit: empty becomes "170", below 130 "130",
// above 300 "300". The multiplier: empty becomes "1", below 0.1 "0.1", above 10.1 "10.1". For the
// limit and the multiplier nullopt means "not a number": the field is emptied and keeps the focus.
QString correctedFixedPressure(const QString& text);
std::optional<QString> correctedPressureLimit(const QString& text);
std::optional<QString> correctedMultiplier(const QString& text);
// The multiplier of a corrected field ("0.1" to "10.1"; a decimal comma is taken as well).
std::optional<double> multiplierValue(const QString& text);

} // namespace diurna
