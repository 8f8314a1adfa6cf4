#include "device/hex/HexBulkTransfer.h"

#include "device/FrameEnd.h"
#include "device/hex/HexWire.h"

#include <algorithm>
#include <array>

namespace diurna {
namespace {

template <class T> std::vector<std::vector<T>> batches(const std::vector<T>& items, size_t size) {
    std::vector<std::vector<T>> result;
    for (size_t at = 0; at < items.size(); at += size)
        result.emplace_back(items.begin() + static_cast<std::ptrdiff_t>(at),
                            items.begin() +
                                static_cast<std::ptrdiff_t>(std::min(items.size(), at + size)));
    return result;
}

} // namespace

void HexBulkTransfer::markDone(int page) {
    if (store_.done(page))
        return;
    store_.markDone(page);
    if (pageDone_)
        pageDone_();
}

std::vector<int> HexBulkTransfer::missing(const std::vector<int>& pages, size_t most) const {
    std::vector<int> result;
    for (int page : pages) {
        if (result.size() == most)
            break;
        if (!store_.done(page))
            result.push_back(page);
    }
    return result;
}

bool HexBulkTransfer::finish(const std::vector<int>& pages, const char* what) {
    if (context_.cancelled()) {
        failure_ = QStringLiteral("cancelled");
        return false;
    }
    const std::vector<int> left = missing(pages, pages.size());
    if (left.empty())
        return true;
    if (context_.link.lineLost()) {
        failure_ =
            QStringLiteral("%1 memory N: %2").arg(QLatin1String(what), context_.link.lastError());
        return false;
    }
    if (context_.silence.deaf()) {
        failure_ = QStringLiteral("%1 memory N: no answer with %2 page(s) to go, from page %3 on")
                       .arg(QLatin1String(what))
                       .arg(left.size())
                       .arg(left.front());
        return false;
    }
    failure_ = QStringLiteral("%1 memory N: %2 page(s) still failed after %3 repair passes, "
                              "the first of them page %4")
                   .arg(QLatin1String(what))
                   .arg(left.size())
                   .arg(kRepairPasses)
                   .arg(left.front());
    return false;
}

void HexBulkTransfer::sendReads(const std::vector<int>& pages) {
    std::string commands;
    for (int page : pages)
        commands += hexReadCommand(HexMemory::N, page);
    writeText(context_, commands);
}

void HexBulkTransfer::receiveAnswers(size_t count) {
    if (!awaitByte(context_, 'R', kFirstAnswerTicks))
        return;
    for (size_t i = 0; i < count; ++i) {
        std::array<uint8_t, kHexFrameLength> frame{};
        // Each answer's "R" has been read already: the first one's by the wait, the others' as
        // the end of the answer before them.
        frame[0] = 'R';
        const std::span<uint8_t> rest = std::span<uint8_t>(frame).subspan(1);
        if (readWithin(context_, rest, kAnswerTicks) != rest.size())
            return;
        // An answer that does not start as one means the answers have slipped: the rest of the
        // batch is asked for again.
        if (frame[1] != static_cast<uint8_t>(HexMemory::N))
            return;
        const auto answer = parseHexAnswer(frame);
        if (!answer || !HexPageStore::holds(answer->page))
            return;
        // An answer ends where the next one starts, or where the line goes quiet after the
        // batch's last. One that a stray byte made longer ends elsewhere, and the frame read
        // short of its end may carry a sum that matches all the same.
        bool ended = false;
        if (i + 1 == count) {
            ended = lineQuietAfterFrame(context_);
        } else {
            uint8_t next = 0;
            ended = readWithin(context_, std::span<uint8_t>(&next, 1), kAnswerTicks) == 1 &&
                    next == 'R';
        }
        // A garbled answer (a byte lost earlier in the batch shifts every answer after it) may
        // name a page that already arrived intact: only a matching checksum may fill a slot.
        if (ended && answer->checksumMatches && !store_.done(answer->page)) {
            store_.page(answer->page) = answer->data;
            markDone(answer->page);
        }
        if (!ended)
            return;
    }
}

bool HexBulkTransfer::read(const std::vector<int>& pages) {
    store_.clearDone();
    for (const auto& batch : batches(pages, kReadBatch)) {
        if (context_.halted())
            return finish(pages, "reading");
        const MonitorRequest request(context_);
        sendReads(batch);
        receiveAnswers(batch.size());
    }
    for (int pass = 0; pass < kRepairPasses && !context_.halted(); ++pass) {
        const std::vector<int> repair = missing(pages, kReadBatch);
        if (repair.empty())
            break;
        context_.link.discardInput();
        const MonitorRequest request(context_);
        sendReads(repair);
        receiveAnswers(repair.size());
    }
    return finish(pages, "reading");
}

void HexBulkTransfer::sendWrites(const std::vector<int>& pages) {
    std::string frames;
    for (int page : pages)
        frames += hexWriteFrame(HexMemory::N, page, store_.page(page));
    writeText(context_, frames);
}

void HexBulkTransfer::receiveAcknowledgements(size_t count, int wordTicks, int ackTicks) {
    const auto first = awaitWord(context_, "12", {"OK", "HH"}, wordTicks);
    if (!first)
        return;
    for (size_t i = 0; i < count; ++i) {
        // "OK" or "HH" and the page in two digits; of the first only the digits are left.
        std::array<uint8_t, 4> ack{static_cast<uint8_t>((*first)[0]),
                                   static_cast<uint8_t>((*first)[1]), 0, 0};
        const std::span<uint8_t> rest = std::span<uint8_t>(ack).subspan(i == 0 ? 2 : 0);
        if (readWithin(context_, rest, ackTicks) != rest.size())
            return;
        const auto page = parseHexByte(ack[2], ack[3]);
        if (!page || *page < kLowestAckPage || *page > kHighestAckPage)
            return;
        // An acknowledgement of a page that has no slot is no use to anyone.
        if (ack[0] == 'O' && ack[1] == 'K' && HexPageStore::holds(*page))
            markDone(*page);
    }
}

bool HexBulkTransfer::write(int first, int last) {
    store_.clearDone();
    std::vector<int> pages;
    for (int page = first; page <= last; ++page)
        pages.push_back(page);
    for (const auto& batch : batches(pages, kWriteBatch)) {
        if (context_.halted())
            return finish(pages, "writing");
        const MonitorRequest request(context_);
        sendWrites(batch);
        receiveAcknowledgements(batch.size(), kWriteWordTicks, kWriteAckTicks);
    }
    for (int pass = 0; pass < kRepairPasses && !context_.halted(); ++pass) {
        const std::vector<int> repair = missing(pages, kWriteBatch);
        if (repair.empty())
            break;
        context_.link.discardInput();
        const MonitorRequest request(context_);
        sendWrites(repair);
        receiveAcknowledgements(repair.size(), kRepairWordTicks, kRepairAckTicks);
    }
    return finish(pages, "writing");
}

} // namespace diurna
