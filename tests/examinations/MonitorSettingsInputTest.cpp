// The settings window's monitor fields: the corrections made when a field is left, the patient's
// row read and written, and what the settings-only programming is given.

#include "examinations/MonitorSettingsInput.h"

#include "database/Row.h"
#include "database/SchemaCatalogue.h"

#include <gtest/gtest.h>

using namespace diurna;

TEST(MonitorSettingsFields, AreCorrectedWhenLeft) {
    // nullptr: not a number, the field is emptied and keeps the focus.
    const struct {
        const char* typed;
        const char* pressure;
        const char* limit;
        const char* multiplier;
    } cases[] = {
        {"210", "160", "210", "10.1"},    {"", "160", "170", "1"},
        {"abc", "160", nullptr, nullptr}, {"130", "130", "130", "10.1"},
        {"200", "200", "200", "10.1"},    {"129", "160", "130", "10.1"},
        {"320", "160", "300", "10.1"},    {"100", "160", "130", "10.1"},
        {"5", "160", "130", "5"},         {"0.05", "160", nullptr, "0.1"},
        {"2,5", "160", nullptr, "2,5"},
    };
    auto shown = [](const std::optional<QString>& corrected) {
        return corrected ? corrected->toStdString() : std::string("<not a number>");
    };
    auto expected = [](const char* text) {
        return text ? std::string(text) : std::string("<not a number>");
    };
    for (const auto& c : cases) {
        const QString typed = QLatin1String(c.typed);
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(correctedFixedPressure(typed), QLatin1String(c.pressure));
        EXPECT_EQ(shown(correctedPressureLimit(typed)), expected(c.limit));
        EXPECT_EQ(shown(correctedMultiplier(typed)), expected(c.multiplier));
    }
    EXPECT_DOUBLE_EQ(*multiplierValue(QStringLiteral("2,5")), 2.5);
}

TEST(MonitorSettingsFields, ComeFromThePatientAndGoBack) {
    const TableDef& beteg = tableDef(u"Beteg");
    Row empty = Row::newRowOf(beteg);
    // An empty patient: previous reading + 35 with 160 shown, normal cuff, limit 170.
    EXPECT_EQ(MonitorSettingsInput::ofPatient(empty), MonitorSettingsInput{});

    MonitorSettingsInput input;
    input.fixedPressure = true;
    input.pressure = 185;
    input.cuffType = 2;
    input.repeatFailed = true;
    input.pressureLimit = 250;
    input.inflationCheck = true;
    Row row = Row::newRowOf(beteg);
    input.storeInto(row);
    EXPECT_EQ(row.integer(u"Celnyomas"), 185);
    EXPECT_EQ(MonitorSettingsInput::ofPatient(row), input);
    input.fixedPressure = false;
    input.storeInto(row);
    EXPECT_EQ(row.integer(u"Celnyomas"), -1);
    EXPECT_FALSE(MonitorSettingsInput::ofPatient(row).fixedPressure);
    // A cuff the window does not know shows the normal one.
    row.setInteger(u"Mandzsetta", 7);
    EXPECT_EQ(MonitorSettingsInput::ofPatient(row).cuffType, 0);
}

TEST(MonitorSettingsFields, GoToTheMonitorAsItTakesThem) {
    MonitorSettingsInput input;
    const MonitorSettings kept = input.toMonitor(std::nullopt);
    EXPECT_FALSE(kept.fixedInitialPressure);
    EXPECT_FALSE(kept.inflationTimeMultiplier);
    EXPECT_EQ(pressureLimitCode(kept.pressureLimit), 40);
    input.fixedPressure = true;
    input.pressure = 150;
    const MonitorSettings sent = input.toMonitor(5.0);
    EXPECT_EQ(sent.fixedInitialPressure, std::optional<uint8_t>(150));
    EXPECT_EQ(inflationFactorCode(*sent.inflationTimeMultiplier), 98);
}
