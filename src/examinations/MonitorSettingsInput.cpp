/*
 * Moves monitor settings between the patient's row, the settings window's fields and what is sent
 * to the monitor. ofPatient keeps its defaults for empty or out-of-range columns, storeInto writes
 * the fields back, and toMonitor clamps each value into the monitor's range. The corrected*
 * functions rewrite field text when the user leaves a field.
 */
#include "examinations/MonitorSettingsInput.h"

#include "database/Row.h"

#include <algorithm>

namespace diurna {
namespace {

constexpr double kLowestMultiplier = 0.1;
constexpr double kHighestMultiplier = 10.1;

std::optional<int> wholeNumber(const QString& text) {
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

} // namespace

MonitorSettingsInput MonitorSettingsInput::ofPatient(const Row& patient) {
    MonitorSettingsInput input;
    // storeInto writes -1 to mean "previous reading plus 35", so both -1 and an empty column leave
    // fixedPressure off.
    if (!patient.isNull(u"Celnyomas") && patient.integer(u"Celnyomas") != -1) {
        input.fixedPressure = true;
        input.pressure = patient.integer(u"Celnyomas");
    }
    // The value is read before its null check, but it is used only when the column is not null and
    // the value lies in 0..3; otherwise cuffType stays 0.
    const int cuff = patient.integer(u"Mandzsetta");
    if (!patient.isNull(u"Mandzsetta") && cuff >= 0 && cuff <= 3)
        input.cuffType = cuff;
    input.repeatFailed = patient.flag(u"Hibaismetles");
    if (!patient.isNull(u"F_Hatarertek"))
        input.pressureLimit = patient.integer(u"F_Hatarertek");
    input.inflationCheck = patient.flag(u"F_Vizsgalat");
    return input;
}

void MonitorSettingsInput::storeInto(Row& patient) const {
    patient.setInteger(u"Celnyomas", fixedPressure ? pressure : -1);
    patient.setInteger(u"Mandzsetta", cuffType);
    patient.setFlag(u"Hibaismetles", repeatFailed);
    patient.setInteger(u"F_Hatarertek", pressureLimit);
    patient.setFlag(u"F_Vizsgalat", inflationCheck);
}

MonitorSettings MonitorSettingsInput::toMonitor(std::optional<double> multiplier) const {
    MonitorSettings settings;
    // Example: a cuff of 5 is sent as 3, and a fixed pressure of 220 as 200.
    settings.cuffType = static_cast<uint8_t>(std::clamp(cuffType, 0, 3));
    if (fixedPressure)
        settings.fixedInitialPressure =
            static_cast<uint8_t>(std::clamp(pressure, kLowestFixedPressure, kHighestFixedPressure));
    settings.repeatFailed = repeatFailed;
    settings.pressureLimit = std::clamp(pressureLimit, MonitorSettings::kLowestPressureLimit,
                                        MonitorSettings::kHighestPressureLimit);
    settings.inflationCheck = inflationCheck;
    settings.inflationTimeMultiplier = multiplier;
    return settings;
}

QString correctedFixedPressure(const QString& text) {
    const auto value = wholeNumber(text);
    if (!value || *value < MonitorSettingsInput::kLowestFixedPressure ||
        *value > MonitorSettingsInput::kHighestFixedPressure)
        return QString::number(MonitorSettingsInput::kDefaultFixedPressure);
    return QString::number(*value);
}

std::optional<QString> correctedPressureLimit(const QString& text) {
    if (text.trimmed().isEmpty())
        return QString::number(MonitorSettings::kDefaultPressureLimit);
    const auto value = wholeNumber(text);
    if (!value)
        return std::nullopt;
    // Example: 120 becomes "130" and 350 becomes "300"; " 0150" is written back as "150".
    return QString::number(std::clamp(*value, MonitorSettings::kLowestPressureLimit,
                                      MonitorSettings::kHighestPressureLimit));
}

std::optional<double> multiplierValue(const QString& text) {
    QString number = text.trimmed();
    number.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double value = number.toDouble(&ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}

std::optional<QString> correctedMultiplier(const QString& text) {
    if (text.trimmed().isEmpty())
        return QStringLiteral("1");
    const auto value = multiplierValue(text);
    if (!value)
        return std::nullopt;
    if (*value < kLowestMultiplier)
        return QStringLiteral("0.1");
    if (*value > kHighestMultiplier)
        return QStringLiteral("10.1");
    // An in-range value comes back exactly as typed, so "1,5" keeps its comma and has to be read
    // through multiplierValue.
    return text.trimmed();
}

} // namespace diurna
