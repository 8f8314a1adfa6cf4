#pragma once

#include "device/LinkClock.h"
#include "device/LinkEvents.h"
#include "device/LinkOpener.h"
#include "device/PortSearch.h"
#include "device/TransferRequest.h"
#include "device/TransferResult.h"

namespace diurna {

class CancelFlag;

// The transfer runner: connects (the configured port and the port search, twice), runs Program
// or Download in the family that answered, and closes the port, whatever happened. Runs on the
// caller's thread, which may be a worker: `events` hears everything on that thread, and `search`
// is the only thing of the settings it uses.
TransferResult runDeviceTransfer(const PortSearch& search, const TransferRequest& request,
                                 LinkOpener& opener, LinkClock& clock, const CancelFlag& cancel,
                                 LinkEvents& events);

} // namespace diurna
