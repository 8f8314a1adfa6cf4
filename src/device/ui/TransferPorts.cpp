/*
 * Makes the default ports of the transfer window.
 */
#include "device/ui/TransferPorts.h"

#include "device/SerialLinkOpener.h"
#include "device/SteadyLinkClock.h"

namespace diurna {

// Each call makes a new opener and clock, shared by every copy of the value it returns.
TransferPorts TransferPorts::serial() {
    return {std::make_shared<SerialLinkOpener>(), std::make_shared<SteadyLinkClock>()};
}

} // namespace diurna
