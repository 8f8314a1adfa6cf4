#pragma once

#include "device/TransferContext.h"
#include "device/hex/HexPageStore.h"

#include <QString>
#include <functional>
#include <vector>

namespace diurna {

// Pages of memory "N" in bulk: read commands go out twenty to a write and write frames three to
// a write, so that the line rarely turns round; pages that did not cross intact are asked for
// again in up to ten repair passes.
class HexBulkTransfer {
  public:
    static constexpr int kReadBatch = 20;
    static constexpr int kWriteBatch = 3;
    static constexpr int kRepairPasses = 10;
    // Reading: the first "R" of a batch's answers, then each answer.
    static constexpr int kFirstAnswerTicks = 100;
    static constexpr int kAnswerTicks = 50;
    // Writing: the first acknowledgement word, then each acknowledgement; repair passes wait
    // less.
    static constexpr int kWriteWordTicks = 300;
    static constexpr int kWriteAckTicks = 200;
    static constexpr int kRepairWordTicks = 100;
    static constexpr int kRepairAckTicks = 50;
    // A write acknowledgement naming a page outside these ends its batch.
    static constexpr int kLowestAckPage = 4;
    static constexpr int kHighestAckPage = 480;

    // `pageDone` is called once for every page that crossed intact.
    HexBulkTransfer(TransferContext& context, HexPageStore& store, std::function<void()> pageDone)
        : context_(context), store_(store), pageDone_(std::move(pageDone)) {}

    // Reads `pages` into the store. True once every one of them arrived intact.
    bool read(const std::vector<int>& pages);
    // Writes pages `first` to `last` from the store. True once every one was acknowledged.
    bool write(int first, int last);

    // Why it failed, in English.
    const QString& failure() const { return failure_; }

  private:
    void sendReads(const std::vector<int>& pages);
    void receiveAnswers(size_t count);
    void sendWrites(const std::vector<int>& pages);
    void receiveAcknowledgements(size_t count, int wordTicks, int ackTicks);
    std::vector<int> missing(const std::vector<int>& pages, size_t most) const;
    void markDone(int page);
    bool finish(const std::vector<int>& pages, const char* what);

    TransferContext& context_;
    HexPageStore& store_;
    std::function<void()> pageDone_;
    QString failure_;
};

} // namespace diurna
