#include "device/records/Bcd.h"
#include "device/records/EventLetter.h"
#include "device/records/ExamRecord.h"
#include "device/records/IdentificationRecord.h"
#include "device/records/MeasurementListItem.h"
#include "device/records/MeasurementRecord.h"
#include "device/records/MinuteStamp.h"
#include "device/records/PlanRecord.h"
#include "device/records/StampText.h"

#include <gtest/gtest.h>

using namespace diurna;

TEST(MinuteStamp, CalendarTimesAndTheMonitorsLeapRule) {
    struct Case {
        int year, month, day, hour, minute;
        MinuteStamp stamp;
    };
    const Case cases[] = {
        {1980, 1, 1, 0, 0, 0},          {2000, 3, 1, 0, 0, 10605600},
        {1980, 1, 1, 23, 59, 1439},     {1980, 3, 1, 0, 0, (31 + 29) * 1440},
        {1981, 1, 1, 0, 0, 366 * 1440}, {1979, 12, 31, 23, 59, -1},
        {2025, 13, 1, 0, 0, 0}, // month out of range
        {2025, 6, 0, 0, 0, 0},  // day out of range
        {2025, 6, 32, 0, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(minuteStamp(c.year, c.month, c.day, c.hour, c.minute), c.stamp)
            << c.year << "-" << c.month << "-" << c.day;

    // 2100 is not a Gregorian leap year, but the monitors count it as one.
    EXPECT_EQ(minuteStamp(2100, 3, 1, 0, 0) - minuteStamp(2100, 2, 28, 0, 0), 2 * 1440);
    EXPECT_EQ(splitStamp(minuteStamp(2100, 2, 29, 12, 30)),
              (DeviceDateTime{2100, 2, 29, 12, 30, 0}));
    // A day past the month's end runs on into the next month.
    EXPECT_EQ(minuteStamp(2025, 2, 31, 0, 0), minuteStamp(2025, 3, 3, 0, 0));
}

TEST(MinuteStamp, SplittingIsTheInverse) {
    for (MinuteStamp stamp = -3000000; stamp < 70000000; stamp += 9973) {
        const DeviceDateTime t = splitStamp(stamp);
        ASSERT_EQ(minuteStamp(t), stamp) << stamp;
        ASSERT_GE(t.day, 1);
        ASSERT_LE(t.day, deviceMonthLength(t.year, t.month));
    }
    EXPECT_EQ(minuteOfDay(minuteStamp(2025, 8, 20, 21, 50)), 21 * 60 + 50);
    EXPECT_EQ(minuteOfDay(-1), 1439);
}

TEST(StampText, AcceptsOnlyRealTimes) {
    EXPECT_EQ(parseStampText(QStringLiteral("2000-03-01 00:00")), 10605600);
    EXPECT_EQ(formatStamp(10605600), QStringLiteral("2000-03-01 00:00"));
    for (const char* bad : {"2025-02-30 10:00", "2025-13-01 10:00", "2025-01-01 24:00",
                            "2025-01-01 10:60", "2025-1-1 10:00", "yesterday"})
        EXPECT_FALSE(parseStampText(QLatin1String(bad))) << bad;
    EXPECT_EQ(parseDayTime(QStringLiteral("06:05")), (DayTime{6, 5}));
    EXPECT_FALSE(parseDayTime(QStringLiteral("24:00")));
    EXPECT_EQ(formatDayTime({22, 0}), QStringLiteral("22:00"));
}

TEST(Bcd, TwoDigitsBelowOneHundredOthersUnchanged) {
    EXPECT_EQ(toBcd(0), 0x00);
    EXPECT_EQ(toBcd(7), 0x07);
    EXPECT_EQ(toBcd(59), 0x59);
    EXPECT_EQ(toBcd(99), 0x99);
    EXPECT_EQ(toBcd(100), 100);
    EXPECT_EQ(toBcd(200), 200);
    EXPECT_EQ(fromBcd(0x93), 93);
    EXPECT_EQ(fromBcd(0x00), 0);
    EXPECT_EQ(fromBcd(0xA5), 0xA5); // high nibble 10: taken as it is
    EXPECT_EQ(fromBcd(0x1F), 0x1F); // low nibble above 9
}

TEST(EventLetter, FirstMatchingRuleWins) {
    using R = MeasurementRecord;
    struct Case {
        uint8_t flags;
        uint8_t diastolic;
        char letter;
    };
    const Case cases[] = {
        {R::kNothingMeasured, 0, '-'},
        {R::kNothingMeasured | R::kMeasurementError, 0, '-'},
        {R::kEventWithCode | R::kPlanned, 1, '?'},
        {R::kEventWithCode, 1, '!'},
        {R::kEventMark, 255, 'P'},
        {R::kEventMark | R::kPlanned, 255, 'P'},
        {R::kPlanned, 80, 'A'},
        // A failure in a planned slot is a failure, never a reading of code/code mmHg.
        {R::kPlanned | R::kMeasurementError, 2, ']'},
        {R::kPlanned | R::kMeasurementError, 5, '*'},
        {R::kPlanned | R::kMeasurementError, 9, kUnknownErrorLetter},
        {R::kMeasurementError, 2, ']'},
        {R::kMeasurementError, 3, '['},
        {R::kMeasurementError, 4, '\''},
        {R::kMeasurementError, 5, '*'},
        {R::kMeasurementError, 6, '"'},
        {R::kMeasurementError, 7, '+'},
        {R::kMeasurementError, 9, kUnknownErrorLetter},
        {R::kMeasurementError, 1, kUnknownErrorLetter},
        {0, 80, 'M'},
    };
    for (const Case& c : cases) {
        R record;
        record.flags = c.flags;
        record.diastolic = c.diastolic;
        EXPECT_EQ(eventLetter(record), c.letter) << int(c.flags) << "/" << int(c.diastolic);
    }
}

TEST(EventLetter, EventCodeOfEachFamily) {
    MeasurementRecord record;
    record.pulse = 0x25;
    EXPECT_EQ(eventCode(record, AnswerKind::Block), 25);
    EXPECT_EQ(eventCode(record, AnswerKind::Hex), 0x25);
}

TEST(DeviceRecords, PackedFieldByFieldAtTheirOffsets) {
    ExamRecord exam;
    exam.firstStamp = 0x01020304;
    exam.examKey = -1;
    exam.awakeStart = {6, 30};
    exam.maxCuffPressure = 280;
    exam.textA = "abc";
    exam.furtherPlanBytes[47] = 0x5A;
    const auto e = exam.pack();
    EXPECT_EQ(e[0], 2);
    EXPECT_EQ((std::vector<uint8_t>{e[1], e[2], e[3], e[4]}), (std::vector<uint8_t>{4, 3, 2, 1}));
    EXPECT_EQ(e[17], 6);
    EXPECT_EQ(e[18], 30);
    EXPECT_EQ(e[35] | (e[36] << 8), 280);
    EXPECT_EQ(e[37], 3);
    EXPECT_EQ(e[38], 'a');
    EXPECT_EQ(e[88], 0xFF);
    EXPECT_EQ(e[91], 0xFF);
    EXPECT_EQ(e[92], 1); // the first of the three values
    EXPECT_EQ(e[298], 0x5A);
    EXPECT_EQ(ExamRecord::unpack(e), exam);

    IdentificationRecord identification;
    identification.name = "Kiss";
    const auto i = identification.pack();
    EXPECT_EQ(i[0], 10);
    EXPECT_EQ(i[1], '0');
    EXPECT_EQ(i[22], 4);
    EXPECT_EQ(i[23], 'K');
    EXPECT_EQ(IdentificationRecord::unpack(i), identification);

    MeasurementRecord record{minuteStamp(2025, 8, 20, 21, 50), 8, 1, 131, 82, 71};
    EXPECT_EQ(MeasurementRecord::unpack(record.pack()), record);

    const MeasurementListItem item = MeasurementListItem::from(record);
    EXPECT_EQ(item.letter, 'A');
    EXPECT_EQ(item.time, (DeviceDateTime{2025, 8, 20, 21, 50, 0}));
    const auto packed = item.pack();
    EXPECT_EQ(packed[4] | (packed[5] << 8), 2025);
    EXPECT_EQ(packed[16], 1);
    EXPECT_EQ(packed[17], 'A');
    EXPECT_EQ(packed[19], 131);
    EXPECT_EQ(MeasurementListItem::unpack(packed), item);

    PlanRecord plan;
    plan.start = 24000000;
    plan.specialOn = true;
    plan.floats[11] = 1.5f;
    const auto p = plan.pack();
    EXPECT_EQ(p[70], 1);  // mode flag 1
    EXPECT_EQ(p[74], 4);  // pressure index
    EXPECT_EQ(p[76], 0);  // device number area
    EXPECT_EQ(p[78], 10); // "0000000000"
    EXPECT_EQ(p[79], '0');
    EXPECT_EQ(PlanRecord::unpack(p), plan);
}
