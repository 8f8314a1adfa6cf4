#pragma once

#include "device/TransferContext.h"
#include "device/hex/HexFrame.h"

#include <QString>
#include <optional>

namespace diurna {

// The single exchanges of the hex family: command mode, one page read or written with its
// tries, and the "KI" "KI" that ends every group of exchanges.
class HexLink {
  public:
    static constexpr int kReadTries = 5;
    static constexpr int kWriteTries = 10;
    static constexpr int kPageTicks = 100;              // a page's answer or acknowledgement
    static constexpr int kCommandModeAnswerTicks = 200; // before "CM" goes out again
    static constexpr int kCommandModeTicks = 600;       // for command mode in all
    static constexpr int kEndPauseMs = 200;             // between the two "KI"

    explicit HexLink(TransferContext& context) : context_(context) {}

    // "CM" answered by "OKCM". A refusal ("HHCM"), silence or the user's cancel fails.
    bool commandMode();
    // Sixteen data bytes whose checksum matched, or nothing after five failed tries.
    std::optional<HexPage> readPage(HexMemory memory, int page);
    // True once the monitor acknowledged ("OKWS" for memory "S", "OK" for memory "N").
    bool writePage(HexMemory memory, int page, const HexPage& data);
    // "KI", a pause, "KI": the monitor leaves the exchange.
    void end();

    // Why the last failed exchange failed, in English.
    const QString& failure() const { return failure_; }

  private:
    std::optional<HexPage> readOnce(HexMemory memory, int page);
    bool writeOnce(HexMemory memory, int page, const HexPage& data);
    void fail(const char* what, HexMemory memory, int page);

    TransferContext& context_;
    QString failure_;
};

} // namespace diurna
