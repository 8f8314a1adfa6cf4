/*
 * Checks how a measurement plan becomes a sorted list of minute stamps, and how the plan travels
 * as records. The helpers build plans from stamp text, with awake fixed at 06:00 and asleep at
 * 22:00, and turn the first stamps of a result into text so they can be compared. The cases cover
 * the half-open time window, interval changes at period boundaries, a zero interval, a special
 * window across midnight, the kMaxMeasurementTimes cap, an absent plan, and the packed plan record
 * and exam record built from a plan.
 */
#include "examinations/MeasurementTimes.h"

#include "device/records/StampText.h"
#include "examinations/ProgrammingRecords.h"

#include <gtest/gtest.h>

using namespace diurna;

namespace {

// The optional is dereferenced without a check, so every text passed here must parse as a stamp in
// the "YYYY-MM-DD HH:MM" form used throughout.
MinuteStamp at(const char* text) {
    return *parseStampText(QLatin1String(text));
}

// Every plan built here shares the same day periods, 06:00 to 22:00 awake and the rest asleep; a
// test that needs a special window sets it afterwards.
MeasurementPlan plan(const char* start, int hours, int awakeInterval, int asleepInterval) {
    MeasurementPlan p;
    p.start = at(start);
    p.hours = hours;
    p.awakeStart = {6, 0};
    p.asleepStart = {22, 0};
    p.awakeInterval = awakeInterval;
    p.asleepInterval = asleepInterval;
    return p;
}

std::vector<QString> texts(const std::vector<MinuteStamp>& stamps, size_t count) {
    std::vector<QString> out;
    // Taking the smaller of count and the list size lets a test ask for more stamps than exist
    // without reading past the end; the comparison then fails on length instead.
    for (size_t i = 0; i < std::min(count, stamps.size()); ++i)
        out.push_back(formatStamp(stamps[i]));
    return out;
}

} // namespace

TEST(TimeWindow, HalfOpenAndAcrossMidnight) {
    struct Case {
        int minute;
        DayTime start, end;
        bool inside;
    };
    // Start is inclusive and end exclusive, so 21:59 is inside 06:00–22:00 and 22:00 is not. An
    // end before the start wraps past midnight, so 23:00 and 00:00 fall in 22:00–06:00.
    const Case cases[] = {
        {6 * 60, {6, 0}, {22, 0}, true},   {22 * 60 - 1, {6, 0}, {22, 0}, true},
        {22 * 60, {6, 0}, {22, 0}, false}, {23 * 60, {22, 0}, {6, 0}, true},
        {0, {22, 0}, {6, 0}, true},        {6 * 60, {22, 0}, {6, 0}, false},
        {12 * 60, {22, 0}, {6, 0}, false}, {12 * 60, {12, 0}, {12, 0}, false}, // equal ends: empty
    };
    for (const Case& c : cases)
        EXPECT_EQ(inTimeWindow(c.minute, c.start, c.end), c.inside) << c.minute;
}

TEST(MeasurementTimes, APeriodChangeMeasuresAtOnce) {
    // The start 21:50 is itself the first time. The next is 22:00, where asleep begins, rather
    // than 22:05 from the 15-minute step. After that the times come every 30 minutes.
    const auto times = measurementTimes(plan("2025-08-20 21:50", 24, 15, 30));
    EXPECT_EQ(texts(times, 5),
              (std::vector<QString>{"2025-08-20 21:50", "2025-08-20 22:00", "2025-08-20 22:30",
                                    "2025-08-20 23:00", "2025-08-20 23:30"}));
    // The morning: the last asleep time, the awake start, then every quarter of an hour.
    const auto six = std::find(times.begin(), times.end(), at("2025-08-21 06:00"));
    // ASSERT stops the test here, so the neighbours below are never read around end().
    ASSERT_NE(six, times.end());
    EXPECT_EQ(*(six - 1), at("2025-08-21 05:30"));
    EXPECT_EQ(*(six + 1), at("2025-08-21 06:15"));
    // The last quarter of an hour before the end, 24 hours after the start.
    EXPECT_EQ(times.back(), at("2025-08-21 21:45"));
    EXPECT_TRUE(std::is_sorted(times.begin(), times.end()));
}

TEST(MeasurementTimes, IntervalZeroMeasuresNothingInThatPeriod) {
    // Asleep interval 0: hourly from 08:00 to 21:00 gives 14 times and nothing from 22:00 to
    // 06:00. Then 06:00, 07:00 and 08:00 the next day give 3 more; the last is exactly 24 hours
    // after the start, so the end is included.
    const auto times = measurementTimes(plan("2025-08-20 08:00", 24, 60, 0));
    for (MinuteStamp t : times)
        EXPECT_TRUE(inTimeWindow(minuteOfDay(t), {6, 0}, {22, 0})) << formatStamp(t).toStdString();
    // 08:00 to 21:00 and 06:00 to 08:00 the next day, hourly.
    EXPECT_EQ(times.size(), 14u + 3u);
    EXPECT_EQ(formatStamp(times[14]), QStringLiteral("2025-08-21 06:00"));
}

TEST(MeasurementTimes, ASpecialWindowOverMidnightOverridesTheAsleepPeriod) {
    // Trace: 22:00 start (asleep), 23:00 after 60 minutes, where the special window begins. Then
    // every 20 minutes up to 01:00, where asleep resumes, and 02:00, which is four hours after the
    // start. That makes 9 times, fewer than the 20 requested.
    MeasurementPlan p = plan("2025-08-20 22:00", 4, 15, 60);
    p.specialOn = true;
    p.specialStart = {23, 0};
    p.specialEnd = {1, 0};
    p.specialInterval = 20;
    EXPECT_EQ(periodKind(p, at("2025-08-20 23:30")), PeriodKind::Special);
    EXPECT_EQ(periodKind(p, at("2025-08-21 00:59")), PeriodKind::Special);
    // 01:00 is the special window's excluded end, so asleep applies again.
    EXPECT_EQ(periodKind(p, at("2025-08-21 01:00")), PeriodKind::Asleep);
    EXPECT_EQ(periodKind(p, at("2025-08-20 22:59")), PeriodKind::Asleep);
    EXPECT_EQ(periodKind(p, at("2025-08-21 12:00")), PeriodKind::Awake);
    EXPECT_EQ(texts(measurementTimes(p), 20),
              (std::vector<QString>{"2025-08-20 22:00", "2025-08-20 23:00", "2025-08-20 23:20",
                                    "2025-08-20 23:40", "2025-08-21 00:00", "2025-08-21 00:20",
                                    "2025-08-21 00:40", "2025-08-21 01:00", "2025-08-21 02:00"}));
}

TEST(MeasurementTimes, StopsAtFourHundred) {
    // 48 hours every 10 minutes are 289 times, inside the cap; every 5 minutes would be 577.
    EXPECT_EQ(measurementTimes(plan("2025-08-20 08:00", 48, 10, 10)).size(), 289u);
    // 48 hours every 5 minutes would give 577 times. The list stops at kMaxMeasurementTimes, so
    // its last stamp is 399 steps of 5 minutes after the start.
    const auto times = measurementTimes(plan("2025-08-20 08:00", 48, 5, 5));
    ASSERT_EQ(times.size(), kMaxMeasurementTimes);
    EXPECT_EQ(times.back(), at("2025-08-20 08:00") + 399 * 5);
}

TEST(MeasurementTimes, AnAbsentPlanHasNone) {
    MeasurementPlan p = plan("2025-08-20 08:00", 24, 15, 30);
    p.present = false;
    EXPECT_TRUE(measurementTimes(p).empty());
}

TEST(MeasurementPlan, TravelsAsThePlanRecordAndTheExamRecord) {
    MeasurementPlan p = plan("2025-08-20 21:50", 36, 20, 40);
    p.specialOn = true;
    p.specialStart = {6, 0};
    p.specialEnd = {10, 0};
    p.specialInterval = 15;
    const PlanRecord record = p.toRecord();
    // Packing and unpacking must give back a plan equal in every field, special window included.
    EXPECT_EQ(MeasurementPlan::fromRecord(PlanRecord::unpack(record.pack())), p);

    // The exam record takes the start, hours and special window from the plan and 4711 as its exam
    // key. Its other fields are the constants checked below, with clockStamp left at 0.
    const ExamRecord exam = examRecordForPlan(p, 4711);
    EXPECT_EQ(exam.format, 2);
    EXPECT_EQ(exam.firstStamp, p.start);
    EXPECT_EQ(exam.planStamp, p.start);
    EXPECT_EQ(exam.clockStamp, 0);
    EXPECT_EQ(exam.hours, 36);
    EXPECT_EQ(exam.specialEnd, (DayTime{10, 0}));
    EXPECT_EQ(exam.specialInterval, 15);
    EXPECT_EQ(exam.modeByte, 1);
    EXPECT_EQ(exam.maxCuffPressure, 280);
    EXPECT_EQ(exam.examKey, 4711);
    EXPECT_EQ(exam.values, (std::array<uint16_t, 3>{1, 0, 0}));
}
