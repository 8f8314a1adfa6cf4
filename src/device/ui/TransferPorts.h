#pragma once

#include "device/LinkClock.h"
#include "device/LinkOpener.h"

#include <memory>

namespace diurna {

// The port side of the transfer window: what opens device files and the clock of the link's
// waits. Both are used on the transfer thread only.
struct TransferPorts {
    std::shared_ptr<LinkOpener> opener;
    std::shared_ptr<LinkClock> clock;

    // Serial device files on termios and the steady clock.
    static TransferPorts serial();
};

} // namespace diurna
