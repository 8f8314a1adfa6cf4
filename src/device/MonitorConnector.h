#pragma once

#include "device/ConnectedLink.h"
#include "device/LinkClock.h"
#include "device/LinkEvents.h"
#include "device/LinkOpener.h"
#include "device/MonitorTarget.h"

#include <optional>

namespace diurna {

class CancelFlag;
class Settings;

// The open-link step of every transfer. For the configured target: "[DEVICE] COM" first, then
// the search of ports 1..30, the whole procedure twice when nothing answers; a port found by the
// search is written back to "[DEVICE] COM". A port number or device file named by the caller is
// tried once, without search. The device model ("[DEVICE] DeviceType") decides the VS1 rules.
std::optional<ConnectedLink> connectMonitor(Settings& settings, const MonitorTarget& target,
                                            LinkOpener& opener, LinkClock& clock,
                                            const CancelFlag& cancel, LinkEvents& events);

// Rounds of the connection procedure for the configured target.
inline constexpr int kConnectRounds = 2;
// "[DEVICE] DeviceType" 1.
inline constexpr int kDeviceTypeVs1 = 1;

} // namespace diurna
