#pragma once

#include "device/ConnectedLink.h"
#include "device/LinkClock.h"
#include "device/LinkEvents.h"
#include "device/LinkOpener.h"
#include "device/MonitorTarget.h"
#include "device/PortSearch.h"

#include <optional>

namespace diurna {

class CancelFlag;
class Settings;

// The open-link step of every transfer. For the configured target: the configured port first,
// then the search of ports 1..30, the whole procedure twice when nothing answers; a port found
// by the search is handed to `search.rememberPort`. A port number or device file named by the
// caller is tried once, without search. The device model decides the VS1 rules.
std::optional<ConnectedLink> connectMonitor(const PortSearch& search, const MonitorTarget& target,
                                            LinkOpener& opener, LinkClock& clock,
                                            const CancelFlag& cancel, LinkEvents& events);

// The same with the search taken from the settings ("[DEVICE] COM", "PortPattern",
// "DeviceType"); a port found is written back to "[DEVICE] COM".
std::optional<ConnectedLink> connectMonitor(Settings& settings, const MonitorTarget& target,
                                            LinkOpener& opener, LinkClock& clock,
                                            const CancelFlag& cancel, LinkEvents& events);

// Rounds of the connection procedure for the configured target.
inline constexpr int kConnectRounds = 2;

} // namespace diurna
