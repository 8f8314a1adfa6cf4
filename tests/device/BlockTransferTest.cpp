#include "BlockWear.h"
#include "MonitorOnFakeLink.h"
#include "RecordingEvents.h"
#include "device/DeviceOperations.h"
#include "device/block/BlockDeviceMemory.h"
#include "device/block/BlockDownload.h"
#include "device/block/BlockMemoryDecoder.h"
#include "device/block/BlockProgram.h"
#include "device/records/Bcd.h"
#include "device/records/EventLetter.h"
#include "device/records/StampText.h"
#include "examinations/MeasurementTimes.h"
#include "examinations/ProgrammingRecords.h"

#include <gtest/gtest.h>

using namespace diurna;
using namespace diurna::test;

namespace {

const DeviceDateTime kComputerTime{2025, 8, 20, 21, 45, 30};

MeasurementPlan standardPlan() {
    MeasurementPlan plan;
    plan.start = minuteStamp(2025, 8, 20, 21, 50);
    plan.hours = 24;
    plan.awakeStart = {6, 0};
    plan.asleepStart = {22, 0};
    plan.awakeInterval = 15;
    plan.asleepInterval = 30;
    return plan;
}

ProgramRequest requestFor(const MeasurementPlan& plan, int32_t examKey = 17) {
    ProgramRequest request;
    request.exam = examRecordForPlan(plan, examKey);
    request.identification = identificationForProgramming();
    request.stamps = measurementTimes(plan);
    request.computerClock = [] { return kComputerTime; };
    return request;
}

struct Session {
    explicit Session(MonitorOnFakeLink& monitor)
        : context{monitor.link, monitor.clock, cancel, events} {}
    CancelFlag cancel;
    RecordingEvents events;
    TransferContext context;
};

// Byte `offset` of the header image (slots of 32 bytes, 16 stored).
uint8_t headerByte(const sim::MonitorState& state, size_t offset) {
    return state.flash.at(offset / 32 * 16 + offset % 32);
}

// Lets the header's plan take in every entry of a memory filled with one byte: it starts at
// stamp 0 (where the year of the entries comes from too) and lasts 65535 hours.
void planCoveringEverything(BlockMemoryImage& image) {
    std::fill_n(image.flash.begin() + 80, 8, 0); // first measurement and plan start stamps
    image.flash[78] = 0xFF;                      // length in hours
    image.flash[79] = 0xFF;
}

uint32_t headerLe32(const sim::MonitorState& state, size_t offset) {
    uint32_t value = 0;
    for (size_t i = 0; i < 4; ++i)
        value |= static_cast<uint32_t>(headerByte(state, offset + i)) << (8 * i);
    return value;
}

} // namespace

TEST(BlockProgram, WritesClockPlanZerosAndHeader) {
    MonitorOnFakeLink monitor(300);
    Session session(monitor);
    const MeasurementPlan plan = standardPlan();
    const ProgramResult result = programBlockMonitor(session.context, requestFor(plan));
    ASSERT_EQ(result.outcome, DeviceOutcome::Done) << result.detail.toStdString();
    EXPECT_TRUE(result.monitorOverwritten);
    EXPECT_EQ(result.identification.deviceNumber, "A1234");
    EXPECT_EQ(session.events.lastDone, 303);
    EXPECT_EQ(session.events.lastTotal, 303);

    const auto& state = monitor.state;
    const size_t stamps = measurementTimes(plan).size();
    // One marker and the stamps, three entries a block, plus the block after them.
    const int endPointer = 25 + static_cast<int>((stamps + 1) / 3) + 1;
    EXPECT_EQ(headerByte(state, 0) << 8 | headerByte(state, 1), 25);
    EXPECT_EQ(headerByte(state, 2) << 8 | headerByte(state, 3), endPointer);
    EXPECT_EQ(headerByte(state, 4), 1);        // mode byte
    EXPECT_EQ(headerByte(state, 7), 280 - 50); // maximum cuff pressure
    EXPECT_EQ(headerByte(state, 8) << 8 | headerByte(state, 9), 6 * 64);
    EXPECT_EQ(headerByte(state, 10) << 8 | headerByte(state, 11), 22 * 64);
    EXPECT_EQ(headerByte(state, 32), 15); // first piece of the space-padded name
    EXPECT_EQ(headerByte(state, 33), ' ');
    EXPECT_EQ(headerByte(state, 137), 6);
    EXPECT_EQ(headerByte(state, 139), 22);
    EXPECT_EQ(headerByte(state, 141), 1);
    EXPECT_EQ(headerByte(state, 142), 24);
    EXPECT_EQ(headerLe32(state, 160), static_cast<uint32_t>(plan.start));
    EXPECT_EQ(headerLe32(state, 164), static_cast<uint32_t>(plan.start));
    EXPECT_EQ(headerByte(state, 168), 15);
    EXPECT_EQ(headerByte(state, 170), 30);
    EXPECT_EQ(headerByte(state, 175), 2);
    EXPECT_EQ(headerLe32(state, 358), 17u);
    EXPECT_EQ(headerByte(state, 362), 1);
    // The plan area's first entry is the month marker; everything after the plan is zero.
    EXPECT_EQ(state.flash[25 * 16 + 4], 8 | (1 << 4));
    for (size_t at = static_cast<size_t>(endPointer) * 16; at < state.flash.size(); ++at)
        ASSERT_EQ(state.flash[at], 0) << at;
    // The clock went to the monitor: it now runs at the computer's time.
    EXPECT_EQ(state.clock().date(), QDate(2025, 8, 20));
}

TEST(BlockProgram, AFailedMemoryTestStopsWithCodeTwoAndTheMonitorCountsAsTouched) {
    // The test pattern lands in a header block, so the examination the monitor held is gone
    // whatever the test finds; the mark written before it says so to a download.
    MonitorOnFakeLink monitor(300, {.badMemory = true});
    Session session(monitor);
    const ProgramResult result = programBlockMonitor(session.context, requestFor(standardPlan()));
    EXPECT_EQ(result.outcome, DeviceOutcome::MemoryTestFailed);
    EXPECT_EQ(outcomeCode(result.outcome), 2);
    EXPECT_TRUE(result.monitorOverwritten);
    Session download(monitor);
    EXPECT_EQ(downloadBlockMonitor(download.context).outcome,
              DeviceOutcome::InterruptedProgramming);
}

TEST(BlockProgram, APlanLongerThanTheMemoryFillsItAndZeroesTheLastBlocks) {
    MonitorOnFakeLink monitor(40);
    Session session(monitor);
    MeasurementPlan plan = standardPlan();
    plan.hours = 48;
    plan.awakeInterval = 10;
    plan.asleepInterval = 10;
    ASSERT_EQ(programBlockMonitor(session.context, requestFor(plan)).outcome, DeviceOutcome::Done);
    const auto& flash = monitor.state.flash;
    EXPECT_EQ(flash[2] << 8 | flash[3], 36); // end pointer N - 4
    for (size_t block = 25; block <= 34; ++block)
        EXPECT_TRUE(std::any_of(flash.begin() + block * 16, flash.begin() + block * 16 + 16,
                                [](uint8_t b) { return b != 0; }))
            << block;
    for (size_t at = 35 * 16; at < 40 * 16; ++at)
        ASSERT_EQ(flash[at], 0) << at;
}

TEST(BlockProgram, SettingsOnlySendsAtMostTheClock) {
    {
        MonitorOnFakeLink monitor;
        Session session(monitor);
        ProgramRequest request;
        request.settingsOnly = true;
        EXPECT_EQ(programBlockMonitor(session.context, request).outcome, DeviceOutcome::Done);
        EXPECT_TRUE(monitor.link.written().empty());
    }
    MonitorOnFakeLink monitor;
    Session session(monitor);
    ProgramRequest request;
    request.settingsOnly = true;
    request.setClock = true;
    request.computerClock = [] { return kComputerTime; };
    EXPECT_EQ(programBlockMonitor(session.context, request).outcome, DeviceOutcome::Done);
    const auto& w = monitor.link.written();
    ASSERT_EQ(w.size(), 4u + 17u);
    EXPECT_EQ(std::vector<uint8_t>(w.begin(), w.begin() + 4),
              (std::vector<uint8_t>{'V', 'R', 0, 0}));
    for (int i = 4; i < 14; ++i)
        EXPECT_EQ(w[static_cast<size_t>(i)], 0) << i;
    EXPECT_EQ(std::vector<uint8_t>(w.begin() + 14, w.begin() + 20),
              (std::vector<uint8_t>{1, 0x08, 0x20, 0x21, 0x45, 0x30}));
}

TEST(BlockProgram, CancelDuringThePlanFailsAfterTheMonitorWasTouched) {
    MonitorOnFakeLink monitor;
    Session session(monitor);
    struct CancelAt : RecordingEvents {
        CancelFlag* flag = nullptr;
        void progress(int done, int) override {
            if (done == 10)
                flag->raise();
        }
    } cancelling;
    cancelling.flag = &session.cancel;
    TransferContext context{monitor.link, monitor.clock, session.cancel, cancelling};
    const ProgramResult result = programBlockMonitor(context, requestFor(standardPlan()));
    EXPECT_EQ(result.outcome, DeviceOutcome::Cancelled);
    EXPECT_TRUE(result.monitorOverwritten);
}

TEST(BlockDownload, ReadsBackWhatTheWornMonitorMeasured) {
    MonitorOnFakeLink monitor(300);
    const MeasurementPlan plan = standardPlan();
    {
        Session session(monitor);
        ASSERT_EQ(programBlockMonitor(session.context, requestFor(plan)).outcome,
                  DeviceOutcome::Done);
    }
    ASSERT_TRUE(sim::wearBlockMemory(monitor.state, 1));
    Session session(monitor);
    const DownloadResult result = downloadMonitor(session.context, AnswerKind::Block, {});
    ASSERT_EQ(result.outcome, DeviceOutcome::Done) << result.detail.toStdString();
    EXPECT_EQ(session.events.lastDone, 302);
    EXPECT_EQ(session.events.lastTotal, 302);
    EXPECT_FALSE(result.incorrectVersion);

    ExamRecord expected = examRecordForPlan(plan, 17);
    expected.clockStamp = result.exam.clockStamp;
    expected.clockSeconds = result.exam.clockSeconds;
    EXPECT_EQ(result.exam, expected);
    EXPECT_EQ(result.identification.deviceNumber, "A1234");

    std::vector<MinuteStamp> planned;
    std::map<char, int> letters;
    for (const MeasurementRecord& record : result.records) {
        if (record.has(MeasurementRecord::kPlanned))
            planned.push_back(record.stamp);
        ++letters[eventLetter(record)];
    }
    EXPECT_EQ(planned, measurementTimes(plan));
    EXPECT_EQ(letters['-'], 1);
    EXPECT_GE(letters['?'], 1);
    EXPECT_EQ(letters['M'], 1);
    EXPECT_EQ(letters['P'], 1);
    EXPECT_EQ(letters['!'], 1);

    // The dump decodes to the same records with no monitor attached.
    const auto image = BlockMemoryImage::fromDump(result.memoryDump);
    ASSERT_TRUE(image);
    EXPECT_EQ(decodeBlockMemory(*image).records, result.records);
}

TEST(BlockDownload, AnErasedMemoryOrEqualPointersFailWithCodeOne) {
    MonitorOnFakeLink erased(300);
    Session first(erased);
    EXPECT_EQ(downloadBlockMonitor(first.context).outcome, DeviceOutcome::BadHeader);

    MonitorOnFakeLink monitor(300);
    std::fill(monitor.state.flash.begin(), monitor.state.flash.end(), 0);
    monitor.state.flash[1] = 40; // start pointer 40
    monitor.state.flash[3] = 40; // end pointer 40
    Session second(monitor);
    const DownloadResult result = downloadBlockMonitor(second.context);
    EXPECT_EQ(result.outcome, DeviceOutcome::BadHeader);
    EXPECT_EQ(outcomeCode(result.outcome), 1);
}

TEST(BlockDownload, AnotherProtocolVersionWarnsAndGoesOn) {
    MonitorOnFakeLink monitor(60);
    std::fill(monitor.state.flash.begin(), monitor.state.flash.end(), 0);
    monitor.state.flash[1] = 26; // start pointer 26
    monitor.state.flash[3] = 30;
    Session session(monitor);
    const DownloadResult result = downloadBlockMonitor(session.context);
    EXPECT_EQ(result.outcome, DeviceOutcome::Done);
    EXPECT_TRUE(result.incorrectVersion);
    EXPECT_EQ(session.events.versionWarnings, 1);
}

TEST(BlockDecoder, FlagsStatusAndValuesOfEachEntry) {
    struct Case {
        std::array<uint8_t, 3> values;
        uint8_t flags; // in the planned area
        char letter;
    };
    const Case cases[] = {
        {{82, 49, 71}, 8, 'A'},     {{0, 0, 0}, 1 | 64 | 8, '-'}, {{255, 0, 0}, 4 | 8, 'P'},
        {{1, 0, 0x23}, 2 | 8, '?'}, {{3, 0, 0}, 64 | 8, '['}, // a failure, not a reading of 3/3
    };
    BlockMemoryImage image;
    image.status[3] = 40;
    image.flash.assign(40 * 16, 0);
    image.flash[1] = 25; // start pointer
    image.flash[3] = 27; // end pointer: block 27 holds the monitor's own records
    int block = 25, slot = 1;
    image.flash[25 * 16 + 1 + 3] = 8; // marker: August of a year with low bits 0
    for (const Case& c : cases) {
        uint8_t* e = image.flash.data() + block * 16 + 1 + slot * 5;
        e[0] = static_cast<uint8_t>((1 * 2048 + 10 * 64) >> 8);
        e[1] = static_cast<uint8_t>(1 * 2048 + 10 * 64);
        std::copy(c.values.begin(), c.values.end(), e + 2);
        if (++slot == 3) {
            slot = 0;
            ++block;
        }
    }
    image.flash[25 * 16] = 0b11'01'00'00; // status 1 for entry 1, 3 for entry 2
    const auto records =
        decodeBlockMeasurements(image, BlockHeaderImage::fromMemory(image.flash)).records;
    ASSERT_EQ(records.size(), std::size(cases));
    for (size_t i = 0; i < records.size(); ++i) {
        EXPECT_EQ(records[i].flags, cases[i].flags) << i;
        EXPECT_EQ(eventLetter(records[i]), cases[i].letter) << i;
        EXPECT_EQ(records[i].diastolic, cases[i].values[0]);
        EXPECT_EQ(records[i].systolic, cases[i].values[0] + cases[i].values[1]);
    }
    EXPECT_EQ(records[0].status, 1);
    EXPECT_EQ(records[1].status, 3);
    EXPECT_EQ(records[0].stamp, minuteStamp(1980, 8, 1, 10, 0));
}

TEST(BlockDecoder, EntriesDatedAtImpossibleTimesAreLeftOutAndCounted) {
    struct Case {
        uint8_t monthMarker; // month, and the year's low bits (2025: 1) in bits 4-5
        int day, hour, minute;
        bool possible;
    };
    const Case cases[] = {
        {0x14, 30, 23, 59, true},  // 30 April 23:59
        {0x14, 31, 10, 0, false},  // 31 April
        {0x12, 29, 10, 0, false},  // 29 February of a year that is no leap year
        {0x02, 29, 10, 0, true},   // 29 February 2024
        {0x14, 0, 10, 0, false},   // day 0
        {0x14, 20, 24, 0, false},  // hour 24
        {0x14, 20, 31, 0, false},  // hour 31
        {0x14, 20, 10, 60, false}, // minute 60
        {0x1D, 20, 10, 0, false},  // month 13
        {0x10, 20, 10, 0, false},  // month 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << int(c.monthMarker) << " " << c.day << " " << c.hour << ":" << c.minute);
        BlockMemoryImage image;
        image.status[3] = 40;
        image.flash.assign(40 * 16, 0);
        ExamRecord exam;
        exam.firstStamp = minuteStamp(2024, 1, 1, 0, 0);
        exam.planStamp = exam.firstStamp;
        exam.hours = 24 * 600;
        const BlockHeaderImage header = BlockHeaderImage::build(exam, {}, 25, 30);
        for (int b = 0; b < 25; ++b) {
            const BlockData data = header.block(b);
            std::copy(data.begin(), data.end(), image.flash.begin() + b * 16);
        }
        uint8_t* marker = image.flash.data() + 25 * 16 + 1;
        marker[3] = c.monthMarker;
        uint8_t* entry = marker + 5;
        const int value = c.day * 2048 + c.hour * 64 + c.minute;
        entry[0] = static_cast<uint8_t>(value >> 8);
        entry[1] = static_cast<uint8_t>(value);
        entry[2] = 80;
        entry[3] = 40;
        entry[4] = 70;
        const DecodedBlockMemory decoded = decodeBlockMemory(image);
        ASSERT_EQ(decoded.outcome, DeviceOutcome::Done);
        EXPECT_EQ(decoded.records.size(), c.possible ? 1u : 0u);
        EXPECT_EQ(decoded.impossibleDates, c.possible ? 0 : 1);
        if (c.possible) {
            const int year = (c.monthMarker & 0x30) != 0 ? 2025 : 2024;
            EXPECT_EQ(decoded.records.at(0).stamp,
                      minuteStamp(year, c.monthMarker & 0x0F, c.day, c.hour, c.minute));
        }
    }
}

TEST(BlockDownload, ADamagedEntryIsLeftOutAndCountedTheRestComesBack) {
    MonitorOnFakeLink monitor(300);
    {
        Session session(monitor);
        ASSERT_EQ(programBlockMonitor(session.context, requestFor(standardPlan())).outcome,
                  DeviceOutcome::Done);
    }
    ASSERT_TRUE(sim::wearBlockMemory(monitor.state, 1));
    Session clean(monitor);
    const DownloadResult whole = downloadBlockMonitor(clean.context);
    ASSERT_EQ(whole.outcome, DeviceOutcome::Done);
    // The second entry of block 26: its hour becomes 25.
    uint8_t* entry = monitor.state.flash.data() + 26 * 16 + 6;
    entry[1] = static_cast<uint8_t>((entry[1] & 0x3F) | ((25 & 3) << 6));
    entry[0] = static_cast<uint8_t>((entry[0] & 0xF8) | (25 >> 2));
    Session session(monitor);
    const DownloadResult result = downloadBlockMonitor(session.context);
    ASSERT_EQ(result.outcome, DeviceOutcome::Done) << result.detail.toStdString();
    EXPECT_EQ(result.impossibleDates, 1);
    EXPECT_EQ(result.records.size() + 1, whole.records.size());
}

TEST(BlockDeviceMemory, TheMonitorClockIsNeverBeforeTheExaminationStarted) {
    // The clock keeps two bits of its year: read after an examination that started in 2027, a
    // clock with bits 0 is in 2028, not 2024.
    struct Case {
        DeviceDateTime clock;
        int startYear;
    };
    const Case cases[] = {
        {{2028, 1, 2, 3, 4, 5}, 2027},
        {{2027, 12, 31, 23, 59, 0}, 2027},
        {{2026, 3, 29, 2, 30, 0}, 2026}, // in the hour the clocks skip that night
    };
    for (const Case& c : cases) {
        const MonitorClock clock = clockOf(withClock({}, c.clock), c.startYear);
        EXPECT_EQ(clock.stamp, minuteStamp(c.clock)) << c.clock.year;
        EXPECT_EQ(clock.seconds, c.clock.second);
    }
    // A clock showing a time that cannot be is unknown, not a spill into the next day.
    BlockData broken = withClock({}, {2027, 4, 30, 10, 0, 0});
    broken[13] = 0x25; // hour 25
    EXPECT_EQ(clockOf(broken, 2027).stamp, 0);
}

TEST(BlockDecoder, ReadsNothingBeyondTheImageWhateverTheHeaderSays) {
    BlockMemoryImage image;
    image.status[2] = 0xFF; // the monitor claims 65535 blocks
    image.status[3] = 0xFF;
    image.flash.assign(30 * 16, 0x11); // but only 30 arrived
    image.flash[0] = 0;
    image.flash[1] = 25;
    image.flash[2] = 0xFF;
    image.flash[3] = 0xF0;
    planCoveringEverything(image);
    const DecodedBlockMemory decoded = decodeBlockMemory(image);
    EXPECT_EQ(decoded.outcome, DeviceOutcome::Done);
    EXPECT_EQ(decoded.records.size(), 5u * 3u); // blocks 25..29 only

    image.flash.resize(5); // not even a whole header
    EXPECT_TRUE(decodeBlockMemory(image).records.empty());
}

TEST(BlockDecoder, AtMost744Records) {
    BlockMemoryImage image;
    image.status[2] = 0x01;
    image.status[3] = 0x40; // 320 blocks
    image.flash.assign(320 * 16, 0x11);
    image.flash[0] = 0;
    image.flash[1] = 25;
    image.flash[2] = 0x01;
    image.flash[3] = 0x30;
    planCoveringEverything(image);
    EXPECT_EQ(decodeBlockMemory(image).records.size(), MeasurementRecord::kMaxPerDownload);
}
