// The rules of the protocol set-up that need no database: the typing rules of the interval and
// length fields, the presets' names, the check of the fields, the first day periods and the
// steps of the start-time and time dialogs.

#include "database/Row.h"
#include "database/SchemaCatalogue.h"
#include "device/MonitorSettings.h"
#include "examinations/DayPeriodSwitches.h"
#include "examinations/PatientMonitorSettings.h"
#include "examinations/Preset.h"
#include "examinations/ProtocolEntry.h"
#include "examinations/ProtocolInputRules.h"
#include "examinations/TimeSteps.h"
#include "examinations/WallClockStamp.h"
#include "frame/WallClock.h"

#include <gtest/gtest.h>

using namespace diurna;

namespace {

// Shorthand for wallClock on a date and a time; seconds default to 0, so most calls give whole
// minutes.
QDateTime at(int y, int mo, int d, int h, int mi, int s = 0) {
    return wallClock(QDate(y, mo, d), QTime(h, mi, s));
}

// A protocol entry with every required field filled and the special period left empty;
// checkProtocol accepts it, as the last line of ACompleteEntryMakesThePlan shows, so each check
// case can spoil one thing and see which field is reported.
ProtocolEntry completeEntry() {
    ProtocolEntry entry;
    entry.start = at(2025, 8, 20, 21, 50);
    entry.awakeStart = QStringLiteral("06:00");
    entry.asleepStart = QStringLiteral("22:00");
    entry.awakeInterval = QStringLiteral("15");
    entry.asleepInterval = QStringLiteral("30");
    entry.hours = QStringLiteral("24");
    return entry;
}

} // namespace

TEST(IntervalTyping, EveryChangeIsCorrectedAsTheRuleSays) {
    // Each row is the text as typed in one go, the text shown after correction and whether a
    // second digit is still awaited. A single digit from 1 to 9 becomes that digit followed by 0
    // and stays open; two digits round up to the next shown value (11 and 12 to 15, 16 to 20, 21
    // to 30, 75 to 80); anything above 90 becomes 90; zero, a sign or a letter empties the field.
    const struct {
        const char* typed;
        const char* shown;
        bool open;
    } cases[] = {
        {"", "", false},     {"x", "", false},    {"0", "", false},    {"00", "", false},
        {"1", "10", true},   {"7", "70", true},   {"9", "90", true},   {"10", "10", false},
        {"11", "15", false}, {"12", "15", false}, {"15", "15", false}, {"16", "20", false},
        {"20", "20", false}, {"21", "30", false}, {"75", "80", false}, {"90", "90", false},
        {"95", "90", false}, {"99", "90", false}, {"-5", "", false},   {"1a", "", false},
    };
    // SCOPED_TRACE puts the typed text on any failure, since the loop alone would not say which
    // row failed.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const IntervalText corrected = correctedInterval(QLatin1String(c.typed));
        EXPECT_EQ(corrected.text, QLatin1String(c.shown));
        EXPECT_EQ(corrected.secondDigitOpen, c.open);
    }
}

// Lengths are whole hours from 1 to 48; a value outside that range, a letter or an empty text
// comes back empty rather than clamped.
TEST(LengthTyping, OneToFortyEightHoursStay) {
    EXPECT_EQ(correctedLength(QStringLiteral("1")), QStringLiteral("1"));
    EXPECT_EQ(correctedLength(QStringLiteral("24")), QStringLiteral("24"));
    EXPECT_EQ(correctedLength(QStringLiteral("48")), QStringLiteral("48"));
    EXPECT_EQ(correctedLength(QStringLiteral("49")), QString());
    EXPECT_EQ(correctedLength(QStringLiteral("0")), QString());
    EXPECT_EQ(correctedLength(QStringLiteral("h")), QString());
    EXPECT_EQ(correctedLength(QString()), QString());
}

// A default preset names itself 15/30 (24h); a set special interval adds a third number after the
// awake and asleep ones, and the hours follow in brackets.
TEST(PresetNames, AwakeAsleepSpecialAndLength) {
    Preset preset;
    EXPECT_EQ(preset.displayName(), QStringLiteral("15/30 (24h)"));
    preset.awakeInterval = 30;
    preset.asleepInterval = 60;
    preset.specialInterval = 15;
    preset.hours = 48;
    EXPECT_EQ(preset.displayName(), QStringLiteral("30/60/15 (48h)"));
}

TEST(ProtocolCheck, RequiredFieldsInTheOrderOfTheWindow) {
    // Each case spoils a complete entry in one way and names the field that must be reported; no
    // failing case may produce a plan.
    struct Case {
        const char* name;
        void (*spoil)(ProtocolEntry&);
        ProtocolField missing;
    };
    // The special period is all or nothing: a start and end without an interval report the
    // interval, while an interval alone, or a ticked box with nothing filled, reports the start.
    const Case cases[] = {
        {"awake start", [](ProtocolEntry& e) { e.awakeStart.clear(); }, ProtocolField::AwakeStart},
        {"asleep start", [](ProtocolEntry& e) { e.asleepStart.clear(); },
         ProtocolField::AsleepStart},
        {"awake interval", [](ProtocolEntry& e) { e.awakeInterval.clear(); },
         ProtocolField::AwakeInterval},
        {"asleep interval", [](ProtocolEntry& e) { e.asleepInterval.clear(); },
         ProtocolField::AsleepInterval},
        {"length", [](ProtocolEntry& e) { e.hours.clear(); }, ProtocolField::Length},
        {"special start and end without interval",
         [](ProtocolEntry& e) {
             e.specialStart = QStringLiteral("06:00");
             e.specialEnd = QStringLiteral("10:00");
         },
         ProtocolField::SpecialInterval},
        {"special interval alone",
         [](ProtocolEntry& e) { e.specialInterval = QStringLiteral("15"); },
         ProtocolField::SpecialStart},
        {"special ticked, nothing filled", [](ProtocolEntry& e) { e.specialTicked = true; },
         ProtocolField::SpecialStart},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProtocolEntry entry = completeEntry();
        c.spoil(entry);
        // checkProtocol gives both a missing field and an optional plan, and both are checked.
        const ProtocolCheck check = checkProtocol(entry);
        EXPECT_EQ(check.missing, c.missing);
        EXPECT_FALSE(check.plan);
    }
}

TEST(ProtocolCheck, ACompleteEntryMakesThePlan) {
    ProtocolEntry entry = completeEntry();
    // A special period from 23:00 to 01:00 runs past midnight and is still accepted; the plan
    // keeps the end as the day time 01:00 rather than a date.
    entry.specialStart = QStringLiteral("23:00");
    entry.specialEnd = QStringLiteral("01:00");
    entry.specialInterval = QStringLiteral("10");
    const ProtocolCheck check = checkProtocol(entry);
    ASSERT_TRUE(check.plan);
    // The plan's start is the entry's 21:50 as a minute stamp, the hours are the parsed 24, and
    // the day times come from the "06:00" and "22:00" texts.
    EXPECT_EQ(check.plan->start, minuteStamp(2025, 8, 20, 21, 50));
    EXPECT_EQ(check.plan->hours, 24);
    EXPECT_EQ(check.plan->awakeStart, (DayTime{6, 0}));
    EXPECT_EQ(check.plan->asleepStart, (DayTime{22, 0}));
    EXPECT_TRUE(check.plan->specialOn);
    EXPECT_EQ(check.plan->specialStart, (DayTime{23, 0}));
    EXPECT_EQ(check.plan->specialEnd, (DayTime{1, 0}));
    EXPECT_EQ(check.plan->specialInterval, 10);
    // specialOn follows the special fields themselves: with them empty and the box never ticked,
    // the plan has no special period.
    EXPECT_FALSE(checkProtocol(completeEntry()).plan->specialOn);
}

TEST(InitialDayPeriods, AnAsleepStartBeforeTheAwakeStartFallsOnTheNextDay) {
    const QDate day(2025, 3, 29); // the night before the spring change in Europe
    // With the asleep start after the awake start, both fall on the same date; here the list holds
    // three days of switches, awake first, starting on the given day. The times on 30 March stay
    // at 07:00 and 23:00 across the daylight change.
    const std::vector<DayPeriodSwitch> sameDay = initialDayPeriods(day, {7, 0}, {23, 0});
    const std::vector<DayPeriodSwitch> expectedSameDay{
        {at(2025, 3, 29, 7, 0), kAwakeStarts}, {at(2025, 3, 29, 23, 0), kAsleepStarts},
        {at(2025, 3, 30, 7, 0), kAwakeStarts}, {at(2025, 3, 30, 23, 0), kAsleepStarts},
        {at(2025, 3, 31, 7, 0), kAwakeStarts}, {at(2025, 3, 31, 23, 0), kAsleepStarts}};
    EXPECT_EQ(sameDay, expectedSameDay);

    // An asleep start of 01:00 is earlier than the 07:00 awake start, so each asleep switch moves
    // to the following date: the 29th's night starts at 01:00 on the 30th, and the last one lands
    // on 1 April.
    const std::vector<DayPeriodSwitch> nextDay = initialDayPeriods(day, {7, 0}, {1, 0});
    const std::vector<DayPeriodSwitch> expectedNextDay{
        {at(2025, 3, 29, 7, 0), kAwakeStarts}, {at(2025, 3, 30, 1, 0), kAsleepStarts},
        {at(2025, 3, 30, 7, 0), kAwakeStarts}, {at(2025, 3, 31, 1, 0), kAsleepStarts},
        {at(2025, 3, 31, 7, 0), kAwakeStarts}, {at(2025, 4, 1, 1, 0), kAsleepStarts}};
    EXPECT_EQ(nextDay, expectedNextDay);
}

TEST(WallClockStamps, TheHourADaylightChangeSkipsIsKept) {
    // 02:30 on the spring-forward night exists on the monitor's clock.
    const QDateTime skipped = at(2025, 3, 30, 2, 30);
    EXPECT_EQ(wallClockOfStamp(stampOfWallClock(skipped)), skipped);
    EXPECT_EQ(stampOfWallClock(at(2000, 3, 1, 0, 0, 59)), 10605600);
    // A day count holds the time of day as the fraction of a day: 0.25 is a quarter of 24 hours,
    // which is 06:00, whatever the whole part is.
    EXPECT_EQ(dayTimeOfDayCount(dayCountOfDayTime({23, 59})), (DayTime{23, 59}));
    EXPECT_EQ(dayTimeOfDayCount(45889.25), (DayTime{6, 0}));
    // 0.9999999 of a day is 1439.99986 minutes. The expected 00:00 shows that the value is rounded
    // to the nearest minute and that the resulting 1440 wraps round instead of being cut to 23:59.
    EXPECT_EQ(dayTimeOfDayCount(0.9999999), (DayTime{0, 0}));
}

TEST(StartTime, FourMinutesAheadOnAWholeMinute) {
    // earliestStart adds four minutes and rounds any leftover seconds up to the next minute:
    // 10:00:00 gives 10:04, one second later gives 10:05, and 23:58:30 crosses midnight to 00:03
    // the next day.
    EXPECT_EQ(earliestStart(at(2025, 8, 20, 10, 0, 0)), at(2025, 8, 20, 10, 4));
    EXPECT_EQ(earliestStart(at(2025, 8, 20, 10, 0, 1)), at(2025, 8, 20, 10, 5));
    EXPECT_EQ(earliestStart(at(2025, 8, 20, 23, 58, 30)), at(2025, 8, 21, 0, 3));
    const QDateTime later = at(2025, 8, 20, 12, 0);
    // keptAhead keeps the chosen time when it is not earlier than earliestStart of now, and
    // otherwise replaces it. At 11:57:10 the earliest start is 12:02, so 12:00 is pushed to 12:02.
    EXPECT_EQ(keptAhead(later, at(2025, 8, 20, 10, 0)), later);
    EXPECT_EQ(keptAhead(later, at(2025, 8, 20, 11, 57, 10)), at(2025, 8, 20, 12, 2));
}

TEST(TimeOfDaySteps, TheMinuteRunsRoundAndCarriesIntoTheHour) {
    // The minute wraps within 0 to 59 and carries or borrows one hour, but the hour is held within
    // 0 to 23. A carry at hour 23 is therefore lost, and 23:59 plus one minute gives 23:00.
    EXPECT_EQ(stepMinute({6, 59}, 1), (DayTime{7, 0}));
    EXPECT_EQ(stepMinute({7, 0}, -1), (DayTime{6, 59}));
    EXPECT_EQ(stepMinute({23, 59}, 1), (DayTime{23, 0})); // the hour does not run round
    EXPECT_EQ(stepMinute({0, 0}, -1), (DayTime{0, 59}));
    EXPECT_EQ(stepMinute({6, 30}, 10), (DayTime{6, 40}));
    // stepHour stops at the ends instead of wrapping and leaves the minutes alone, so 23:15
    // stepped up and 00:15 stepped down stay where they are.
    EXPECT_EQ(stepHour({23, 15}, 1), (DayTime{23, 15}));
    EXPECT_EQ(stepHour({0, 15}, -1), (DayTime{0, 15}));
    EXPECT_EQ(stepHour({5, 15}, 1), (DayTime{6, 15}));
}

TEST(BoundedSteps, AMoveThatWouldLeaveTheBoundsIsRefused) {
    // The bounds run from 22:00 to 07:00 the next morning, across midnight.
    const QDateTime lower = at(2025, 8, 20, 22, 0);
    const QDateTime upper = at(2025, 8, 21, 7, 0);
    // A step is taken whole or not at all: 22:30 minus an hour would be 21:30, before the lower
    // bound, so the time stays at 22:30 rather than stopping at 22:00. The bounds themselves can
    // be reached, as 22:01 minus a minute and 06:59 plus a minute show, and no step goes past the
    // upper one.
    EXPECT_EQ(stepWithin(at(2025, 8, 20, 22, 30), 60, lower, upper), at(2025, 8, 20, 23, 30));
    EXPECT_EQ(stepWithin(at(2025, 8, 20, 22, 30), -60, lower, upper), at(2025, 8, 20, 22, 30));
    EXPECT_EQ(stepWithin(at(2025, 8, 20, 22, 1), -1, lower, upper), lower);
    EXPECT_EQ(stepWithin(at(2025, 8, 21, 6, 59), 1, lower, upper), upper);
    EXPECT_EQ(stepWithin(upper, 1, lower, upper), upper);
}

TEST(PatientMonitorSettings, EmptyFieldsGiveTheMonitorDefaults) {
    // A fresh patient row from the table definition, never posted, stands for a patient whose
    // monitor fields were never filled.
    Row patient = Row::newRowOf(tableDef(u"Beteg"));
    const MonitorSettings empty = monitorSettingsOfPatient(patient);
    // With empty fields, the cuff type is 1, the limit code is 40, and every optional setting is
    // unset or off.
    EXPECT_EQ(empty.cuffType, 1);
    EXPECT_FALSE(empty.fixedInitialPressure);
    EXPECT_FALSE(empty.repeatFailed);
    EXPECT_EQ(pressureLimitCode(empty.pressureLimit), 40);
    EXPECT_FALSE(empty.inflationCheck);
    EXPECT_FALSE(empty.inflationTimeMultiplier);

    // -1 is how the settings window stores "previous reading plus 35 mmHg".
    patient.setInteger(u"Celnyomas", -1);
    EXPECT_FALSE(monitorSettingsOfPatient(patient).fixedInitialPressure);
    // Filled fields map across: Celnyomas to a fixed initial pressure, Mandzsetta to the cuff
    // type, Hibaismetles to repeating failed readings, F_Hatarertek to the pressure limit and
    // F_Vizsgalat to the inflation check.
    patient.setInteger(u"Celnyomas", 160);
    patient.setInteger(u"Mandzsetta", 2);
    patient.setFlag(u"Hibaismetles", true);
    patient.setInteger(u"F_Hatarertek", 250);
    patient.setFlag(u"F_Vizsgalat", true);
    const MonitorSettings set = monitorSettingsOfPatient(patient);
    EXPECT_EQ(set.fixedInitialPressure, std::optional<uint8_t>(160));
    EXPECT_EQ(set.cuffType, 2);
    EXPECT_TRUE(set.repeatFailed);
    // The limit is compared by its code, not its stored value: a stored 250 gives code 120.
    EXPECT_EQ(pressureLimitCode(set.pressureLimit), 120);
    EXPECT_TRUE(set.inflationCheck);
}

TEST(InflationTimeMultiplier, SentAsItsFactorCode) {
    // The factor code is held between 0 and 200: 0.1 and 0 give 0, 10.1 and 20 give 200, and the
    // in-range factors 1.0 and 5.0 give 18 and 98.
    EXPECT_EQ(inflationFactorCode(5.0), 98);
    EXPECT_EQ(inflationFactorCode(1.0), 18);
    EXPECT_EQ(inflationFactorCode(0.1), 0);
    EXPECT_EQ(inflationFactorCode(10.1), 200);
    EXPECT_EQ(inflationFactorCode(0.0), 0);
    EXPECT_EQ(inflationFactorCode(20.0), 200);
}
