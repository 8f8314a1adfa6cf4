#include "device/block/BlockLink.h"

#include "device/TickDeadline.h"

#include <vector>

namespace diurna {

void BlockLink::noteSystemError() {
    if (const QString error = context_.link.lastError(); !error.isEmpty())
        systemError_ = error;
}

void BlockLink::readEcho(size_t length) {
    // Everything sent comes back first; its content is not used.
    std::vector<uint8_t> echo(length);
    context_.link.read(echo);
    noteSystemError();
}

void BlockLink::fail(const char* what, BlockMemory memory, uint16_t block) {
    failure_ = QStringLiteral("%1 block %2 of memory %3 failed")
                   .arg(QLatin1String(what))
                   .arg(block)
                   .arg(QLatin1Char(static_cast<char>(memory)));
    if (!systemError_.isEmpty()) {
        failure_ += QStringLiteral(": ") + systemError_;
        context_.events.systemError(systemError_);
    }
}

std::optional<BlockData> BlockLink::readOnce(const BlockCommand& command) {
    const TickDeadline deadline(context_.clock, kAnswerTicks);
    context_.link.write(command);
    noteSystemError();
    readEcho(command.size());
    std::array<uint8_t, 17> answer{};
    size_t received = 0;
    for (;;) {
        received = context_.link.read(answer);
        noteSystemError();
        if (received == answer.size() || context_.cancelled() || deadline.expired())
            break;
    }
    if (received != answer.size())
        return std::nullopt;
    BlockData data;
    std::copy_n(answer.begin(), data.size(), data.begin());
    if (blockChecksum(command, data) != answer[16])
        return std::nullopt;
    return data;
}

std::optional<BlockData> BlockLink::readBlock(BlockMemory memory, uint16_t block) {
    const BlockCommand command = blockCommand(kReadCommand, memory, block);
    systemError_.clear();
    for (int attempt = 1; attempt <= kTries && !context_.cancelled(); ++attempt) {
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
    while (!context_.cancelled() && !deadline.expired()) {
        uint8_t byte = 0;
        if (!context_.link.readByte(byte)) {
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
    if (!context_.link.write(command))
        noteSystemError();
    readEcho(command.size());
    if (!context_.link.write(frame))
        noteSystemError();
    readEcho(frame.size());
    return awaitAcknowledgement();
}

bool BlockLink::writeBlock(BlockMemory memory, uint16_t block, const BlockData& data) {
    const BlockCommand command = blockCommand(kWriteCommand, memory, block);
    systemError_.clear();
    for (int attempt = 1; attempt <= kTries && !context_.cancelled(); ++attempt) {
        if (writeOnce(command, data))
            return true;
    }
    fail("writing", memory, block);
    return false;
}

} // namespace diurna
