#pragma once

#include "device/ByteLink.h"
#include "device/CancelFlag.h"
#include "device/LinkClock.h"
#include "device/LinkEvents.h"

namespace diurna {

// What one transfer works with: the connected link, the clock of its time-outs, the user's
// cancel flag and the receiver of its events.
struct TransferContext {
    ByteLink& link;
    LinkClock& clock;
    const CancelFlag& cancel;
    LinkEvents& events;

    bool cancelled() const { return cancel.isRaised(); }
};

} // namespace diurna
