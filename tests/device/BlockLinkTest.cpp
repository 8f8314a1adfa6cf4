#include "device/block/BlockLink.h"

#include "MonitorOnFakeLink.h"
#include "RecordingEvents.h"

#include <gtest/gtest.h>

using namespace diurna;
using namespace diurna::test;

namespace {

size_t commandsSent(const FakeLink& link, char letter, char memory) {
    const auto& w = link.written();
    size_t count = 0;
    for (size_t i = 0; i + 1 < w.size(); ++i)
        count += w[i] == letter && w[i + 1] == memory;
    return count;
}

struct Transfer {
    explicit Transfer(MonitorOnFakeLink& monitor)
        : context{monitor.link, monitor.clock, cancel, events}, blocks(context) {}
    CancelFlag cancel;
    RecordingEvents events;
    TransferContext context;
    BlockLink blocks;
};

} // namespace

TEST(BlockLink, ReadsAndWritesThroughEchoAndChecksum) {
    MonitorOnFakeLink monitor;
    Transfer transfer(monitor);
    const BlockData data{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    ASSERT_TRUE(transfer.blocks.writeBlock(BlockMemory::F, 40, data));
    EXPECT_EQ(transfer.blocks.readBlock(BlockMemory::F, 40), data);
    EXPECT_EQ(monitor.state.flash[40 * 16 + 15], 16);
    EXPECT_EQ(transfer.events.beeps, 0);

    const auto status = transfer.blocks.readBlock(BlockMemory::R, 0);
    ASSERT_TRUE(status);
    EXPECT_EQ(((*status)[2] << 8) | (*status)[3], 300);
}

TEST(BlockLink, AWrongChecksumIsRetriedWithOneBeep) {
    MonitorOnFakeLink monitor(300, {.badChecksumAnswers = {1, 2}});
    Transfer transfer(monitor);
    EXPECT_TRUE(transfer.blocks.readBlock(BlockMemory::F, 30));
    EXPECT_EQ(commandsSent(monitor.link, 'A', 'F'), 3u);
    EXPECT_EQ(transfer.events.beeps, 1);
}

TEST(BlockLink, AShortAnswerIsRetried) {
    MonitorOnFakeLink monitor(300, {.dropByteAnswers = {1}});
    Transfer transfer(monitor);
    EXPECT_TRUE(transfer.blocks.readBlock(BlockMemory::F, 30));
    EXPECT_EQ(commandsSent(monitor.link, 'A', 'F'), 2u);
}

TEST(BlockLink, FiveFailedTriesStopTheRead) {
    MonitorOnFakeLink monitor(300, {.badChecksumAnswers = {1, 2, 3, 4, 5, 6}});
    Transfer transfer(monitor);
    const int64_t started = monitor.clock.milliseconds();
    EXPECT_FALSE(transfer.blocks.readBlock(BlockMemory::F, 30));
    EXPECT_EQ(commandsSent(monitor.link, 'A', 'F'), 5u);
    EXPECT_TRUE(transfer.blocks.failure().contains(QStringLiteral("block 30")));
    // Each try waits for its five ticks at most, plus the port's own read time-outs.
    EXPECT_LT(monitor.clock.milliseconds() - started, 5 * (5 * 55 + 2 * 520));
}

TEST(BlockLink, EveryReadGetsBackInStepOnARetry) {
    // A stray byte before the echo, a changed echo, an answer a byte short and an answer that
    // comes after the try gave up: the read costs one more try, and the reads after it none, but
    // for the read whose answer the late one lands right behind: its frame seems too long.
    struct Case {
        const char* what;
        sim::BlockFaults faults;
        int retriedReads = 1;
    };
    sim::BlockFaults extraByte;
    extraByte.line.extraByteAnswers = {1};
    sim::BlockFaults lateAnswer;
    lateAnswer.line.lateAnswers = {1};
    lateAnswer.line.lateMs = 1500;
    const Case cases[] = {
        {"an extra byte", extraByte},
        {"a corrupted echo", {.badEchoAnswers = {1}}},
        {"a dropped byte", {.dropByteAnswers = {1}}},
        {"a late answer", lateAnswer, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MonitorOnFakeLink monitor(300, c.faults);
        for (size_t i = 0; i < monitor.state.flash.size(); ++i)
            monitor.state.flash[i] = static_cast<uint8_t>(i * 7 + 3);
        Transfer transfer(monitor);
        // Enough reads for the late answer to land in the middle of one of them.
        for (uint16_t block = 30; block < 70; ++block) {
            const auto data = transfer.blocks.readBlock(BlockMemory::F, block);
            ASSERT_TRUE(data) << block;
            EXPECT_TRUE(
                std::equal(data->begin(), data->end(), monitor.state.flash.begin() + block * 16))
                << block;
        }
        // The first read took two tries, each read after it one (but as said).
        EXPECT_EQ(commandsSent(monitor.link, 'A', 'F'), size_t(40 + c.retriedReads));
        EXPECT_EQ(transfer.events.beeps, c.retriedReads);
    }
}

TEST(BlockLink, AStrayByteInsideAnAnswerNeverPassesAsData) {
    // A byte slipped in before the last data byte pushes the sum out of the frame; the byte
    // chosen here makes the shifted frame's sum come out right, as one in 256 stray bytes does.
    // The frame is then longer than a frame, and that alone must fail the try.
    sim::BlockFaults faults;
    faults.line.damage = [](int number, std::vector<uint8_t>& answer) {
        if (number != 1 || answer.size() != 17)
            return;
        const uint8_t last = answer[15];
        const uint8_t sum = answer[16];
        answer.insert(answer.begin() + 15, static_cast<uint8_t>(2 * last - sum));
    };
    MonitorOnFakeLink monitor(300, faults);
    for (size_t i = 0; i < monitor.state.flash.size(); ++i)
        monitor.state.flash[i] = static_cast<uint8_t>(i * 7 + 3);
    Transfer transfer(monitor);
    for (uint16_t block = 30; block < 33; ++block) {
        const auto data = transfer.blocks.readBlock(BlockMemory::F, block);
        ASSERT_TRUE(data) << block;
        EXPECT_TRUE(
            std::equal(data->begin(), data->end(), monitor.state.flash.begin() + block * 16))
            << block;
    }
    EXPECT_EQ(commandsSent(monitor.link, 'A', 'F'), 4u);
}

TEST(BlockLink, AWriteWhoseEchoDiffersIsTriedAgain) {
    ManualClock clock;
    FakeLink link(clock);
    // The first command comes back with a stray byte in front; the monitor acknowledges anyway.
    int writes = 0;
    link.onWrite = [&writes](std::span<const uint8_t> bytes, FakeLink& target) {
        if (++writes == 1)
            target.feed(std::string("x"));
        target.feed(bytes);
        if (bytes.size() == 17)
            target.feed(std::string("VA"));
    };
    CancelFlag cancel;
    RecordingEvents events;
    TransferContext context{link, clock, cancel, events};
    EXPECT_TRUE(BlockLink(context).writeBlock(BlockMemory::F, 40, BlockData{}));
    EXPECT_EQ(writes, 4); // command and block twice
}

TEST(BlockLink, OnlyVFollowedByAAcknowledges) {
    struct Case {
        const char* answer;
        bool acknowledged;
    };
    const Case cases[] = {{"VA", true},   {"xxVA", true}, {"VVA", false}, {"VVVA", true},
                          {"VxA", false}, {"AV", false},  {"", false}};
    for (const Case& c : cases) {
        ManualClock clock;
        FakeLink link(clock);
        // Echo everything; after the 17 data bytes, answer with the case's bytes.
        link.onWrite = [&c](std::span<const uint8_t> bytes, FakeLink& target) {
            target.feed(bytes);
            if (bytes.size() == 17)
                target.feed(std::string(c.answer));
        };
        CancelFlag cancel;
        RecordingEvents events;
        TransferContext context{link, clock, cancel, events};
        BlockLink blocks(context);
        EXPECT_EQ(blocks.writeBlock(BlockMemory::F, 25, BlockData{}), c.acknowledged) << c.answer;
    }
}

TEST(BlockLink, WritesCarryTheCommandAndChecksum) {
    ManualClock clock;
    FakeLink link(clock);
    link.onWrite = [](std::span<const uint8_t> bytes, FakeLink& target) {
        target.feed(bytes);
        if (bytes.size() == 17)
            target.feed(std::string("VA"));
    };
    CancelFlag cancel;
    RecordingEvents events;
    TransferContext context{link, clock, cancel, events};
    BlockData data{};
    data[0] = 0x10;
    data[15] = 0x20;
    ASSERT_TRUE(BlockLink(context).writeBlock(BlockMemory::F, 0x0102, data));
    const std::vector<uint8_t> expected{
        'V', 'F', 0x01, 0x02, 0x10, 0,    0,
        0,   0,   0,    0,    0,    0,    0,
        0,   0,   0,    0,    0,    0x20, static_cast<uint8_t>('V' + 'F' + 1 + 2 + 0x10 + 0x20)};
    EXPECT_EQ(link.written(), expected);
}

TEST(BlockLink, CancelEndsAtOnce) {
    MonitorOnFakeLink monitor;
    Transfer transfer(monitor);
    transfer.cancel.raise();
    EXPECT_FALSE(transfer.blocks.readBlock(BlockMemory::F, 30));
    EXPECT_FALSE(transfer.blocks.writeBlock(BlockMemory::F, 30, BlockData{}));
    EXPECT_TRUE(monitor.link.written().empty());
}
