#pragma once

#include "exchange/mail/DesktopMailCommand.h"

#include <functional>

namespace diurna {

// What becomes of a mail client started for a letter; each hook may be empty.
struct MailClientReport {
    std::function<void()> started;
    // The program ended: its exit code (-1 when it crashed).
    std::function<void(int exitCode)> finished;
    std::function<void()> notStarted;
};

// Starts the command without waiting for it: a client may keep its compose window open for as
// long as the user writes. The reports come through the event loop of the calling thread. A
// client still open when the program ends lives on.
void launchMailClient(const MailCommand& command, MailClientReport report);

} // namespace diurna
