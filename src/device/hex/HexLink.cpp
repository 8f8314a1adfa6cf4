#include "device/hex/HexLink.h"

#include "device/FrameEnd.h"
#include "device/TickDeadline.h"
#include "device/hex/HexWire.h"

#include <array>

namespace diurna {

bool HexLink::commandMode() {
    const TickDeadline overall(context_.clock, kCommandModeTicks);
    while (!context_.halted() && !overall.expired()) {
        const MonitorRequest request(context_);
        writeText(context_, "CM");
        if (const auto answer =
                awaitWord(context_, "1234", {"OKCM", "HHCM"}, kCommandModeAnswerTicks)) {
            if (*answer == "OKCM")
                return true;
            failure_ = QStringLiteral("the monitor refused command mode (HHCM)");
            return false;
        }
    }
    failure_ = context_.link.lineLost()
                   ? context_.link.lastError()
                   : QStringLiteral("the monitor did not answer the command mode request");
    return false;
}

std::optional<HexPage> HexLink::readOnce(HexMemory memory, int page) {
    context_.link.discardInput();
    const MonitorRequest request(context_);
    writeBytewise(context_, hexReadCommand(memory, page));
    std::array<uint8_t, kHexFrameLength> frame{};
    if (readWithin(context_, frame, kPageTicks) != frame.size())
        return std::nullopt;
    const auto answer = parseHexAnswer(frame);
    if (!answer || answer->page != page || !answer->checksumMatches ||
        !lineQuietAfterFrame(context_))
        return std::nullopt;
    return answer->data;
}

std::optional<HexPage> HexLink::readPage(HexMemory memory, int page) {
    for (int attempt = 0; attempt < kReadTries && !context_.halted(); ++attempt) {
        if (auto data = readOnce(memory, page))
            return data;
    }
    fail("reading", memory, page);
    return std::nullopt;
}

bool HexLink::writeOnce(HexMemory memory, int page, const HexPage& data) {
    context_.link.discardInput();
    const MonitorRequest request(context_);
    writeBytewise(context_, hexWriteFrame(memory, page, data));
    if (memory == HexMemory::S)
        return awaitWord(context_, "1234", {"OKWS", "HHWS"}, kPageTicks) == "OKWS";
    return awaitWord(context_, "12", {"OK", "HH"}, kPageTicks) == "OK";
}

bool HexLink::writePage(HexMemory memory, int page, const HexPage& data) {
    for (int attempt = 0; attempt < kWriteTries && !context_.halted(); ++attempt) {
        if (writeOnce(memory, page, data))
            return true;
    }
    fail("writing", memory, page);
    return false;
}

void HexLink::end() {
    writeText(context_, "KI");
    context_.clock.sleep(kEndPauseMs, nullptr);
    writeText(context_, "KI");
}

void HexLink::fail(const char* what, HexMemory memory, int page) {
    failure_ = QStringLiteral("%1 page %2 of memory %3 failed")
                   .arg(QLatin1String(what))
                   .arg(page)
                   .arg(QLatin1Char(static_cast<char>(memory)));
    if (context_.link.lineLost())
        failure_ += QStringLiteral(": ") + context_.link.lastError();
    else if (context_.silence.deaf())
        failure_ += QStringLiteral(": no answer");
}

} // namespace diurna
