#pragma once

#include "device/AnswerKind.h"
#include "device/DeviceOutcome.h"
#include "device/DownloadResult.h"
#include "device/PortName.h"
#include "device/ProgramResult.h"

#include <optional>

namespace diurna {

// How a whole transfer ended, with what the operation handed back.
struct TransferResult {
    // NoMonitor when no port answered (Cancelled when the user stopped the search); Cancelled
    // whenever the user cancelled, however far the operation got; otherwise the operation's own.
    DeviceOutcome outcome = DeviceOutcome::NoMonitor;
    // The family that answered and its port, once one did.
    std::optional<AnswerKind> family;
    PortName port;
    ProgramResult program;   // mode Program
    DownloadResult download; // mode Download

    bool succeeded() const { return outcome == DeviceOutcome::Done; }
    // 0, 1, 2 or 9.
    int code() const { return outcomeCode(outcome); }
    // Why it failed, in English: the outcome and what the protocol knows more.
    QString failureText() const;
};

} // namespace diurna
