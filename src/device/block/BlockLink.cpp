#include "device/block/BlockLink.h"

#include "device/FrameEnd.h"
#include "device/TickDeadline.h"

#include <algorithm>
#include <array>
#include <vector>

namespace diurna {

void BlockLink::noteSystemError() {
    if (const QString error = context_.link.lastError(); !error.isEmpty())
        systemError_ = error;
}

BlockLink::Echo BlockLink::readEcho(std::span<const uint8_t> sent) {
    // Everything sent comes back first.
    std::vector<uint8_t> echo(sent.size());
    const size_t received = context_.receive(echo);
    noteSystemError();
    if (received == 0)
        return Echo::None;
    return received == sent.size() && std::equal(echo.begin(), echo.end(), sent.begin())
               ? Echo::Same
               : Echo::Differs;
}

void BlockLink::dropLeftovers() {
    // What an exchange that went wrong still sends would shift the next try; it waits until the
    // line has been quiet for the port's inter-byte time.
    std::array<uint8_t, kScratchSize> scratch{};
    context_.receive(scratch);
}

void BlockLink::fail(const char* what, BlockMemory memory, uint16_t block) {
    failure_ = QStringLiteral("%1 block %2 of memory %3 failed")
                   .arg(QLatin1String(what))
                   .arg(block)
                   .arg(QLatin1Char(static_cast<char>(memory)));
    if (context_.silence.deaf() && !context_.link.lineLost())
        failure_ += QStringLiteral(": no answer");
    if (!systemError_.isEmpty()) {
        failure_ += QStringLiteral(": ") + systemError_;
        context_.events.systemError(systemError_);
    }
}

std::optional<BlockData> BlockLink::readOnce(const BlockCommand& command) {
    context_.link.discardInput();
    const MonitorRequest request(context_);
    const TickDeadline deadline(context_.clock, kAnswerTicks);
    context_.link.write(command);
    noteSystemError();
    const Echo echo = readEcho(command);
    if (echo == Echo::None)
        return std::nullopt; // not even the echo: nobody is listening
    std::array<uint8_t, 17> answer{};
    size_t received = 0;
    do {
        received = context_.receive(answer);
        noteSystemError();
    } while (received != answer.size() && context_.keepWaiting(deadline));
    BlockData data;
    std::copy_n(answer.begin(), data.size(), data.begin());
    if (echo != Echo::Same || received != answer.size() ||
        blockChecksum(command, data) != answer[16] || !lineQuietAfterFrame(context_)) {
        dropLeftovers();
        return std::nullopt;
    }
    return data;
}

std::optional<BlockData> BlockLink::readBlock(BlockMemory memory, uint16_t block) {
    const BlockCommand command = blockCommand(kReadCommand, memory, block);
    systemError_.clear();
    for (int attempt = 1; attempt <= kTries && !context_.halted(); ++attempt) {
        if (attempt == 2)
            context_.events.beep();
        if (auto data = readOnce(command))
            return data;
    }
    fail("reading", memory, block);
    return std::nullopt;
}

bool BlockLink::awaitAcknowledgement() {
    const TickDeadline deadline(context_.clock, kAcknowledgeTicks);
    // "V" arms the matcher; the next byte completes "VA" or disarms it without being looked at
    // as a new "V".
    bool armed = false;
    while (context_.keepWaiting(deadline)) {
        uint8_t byte = 0;
        if (!context_.receiveByte(byte)) {
            noteSystemError();
            continue;
        }
        if (armed) {
            if (byte == 'A')
                return true;
            armed = false;
        } else if (byte == 'V') {
            armed = true;
        }
    }
    return false;
}

bool BlockLink::writeOnce(const BlockCommand& command, const BlockData& data) {
    std::array<uint8_t, 17> frame{};
    std::copy(data.begin(), data.end(), frame.begin());
    frame[16] = blockChecksum(command, data);
    context_.link.discardInput();
    const MonitorRequest request(context_);
    if (!context_.link.write(command))
        noteSystemError();
    const Echo commandEcho = readEcho(command);
    if (commandEcho == Echo::None)
        return false;
    if (!context_.link.write(frame))
        noteSystemError();
    const Echo frameEcho = readEcho(frame);
    // The acknowledgement is waited for even after a differing echo, so that a "VA" still on
    // its way does not land in the next try.
    const bool acknowledged = awaitAcknowledgement();
    if (commandEcho == Echo::Same && frameEcho == Echo::Same)
        return acknowledged;
    dropLeftovers();
    return false;
}

bool BlockLink::writeBlock(BlockMemory memory, uint16_t block, const BlockData& data) {
    const BlockCommand command = blockCommand(kWriteCommand, memory, block);
    systemError_.clear();
    for (int attempt = 1; attempt <= kTries && !context_.halted(); ++attempt) {
        if (writeOnce(command, data))
            return true;
    }
    fail("writing", memory, block);
    return false;
}

} // namespace diurna
