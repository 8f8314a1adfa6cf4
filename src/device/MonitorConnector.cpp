#include "device/MonitorConnector.h"

#include "device/CancelFlag.h"
#include "device/Connection.h"
#include "device/PortPath.h"

namespace diurna {

std::optional<ConnectedLink> connectMonitor(const PortSearch& search, const MonitorTarget& target,
                                            LinkOpener& opener, LinkClock& clock,
                                            const CancelFlag& cancel, LinkEvents& events) {
    Connection connection(opener, clock, cancel, events, search.modelVs1);
    switch (target.kind) {
    case MonitorTarget::Kind::Path:
        return connection.tryPort({0, target.path});
    case MonitorTarget::Kind::Port:
        return connection.tryPort({target.port, portDevicePath(search.portPattern, target.port)});
    case MonitorTarget::Kind::Configured:
        break;
    }
    for (int round = 0; round < kConnectRounds && !cancel.isRaised(); ++round) {
        if (auto found = connection.searchPorts(search.configuredPort, search.portPattern,
                                                search.rememberPort))
            return found;
    }
    return std::nullopt;
}

std::optional<ConnectedLink> connectMonitor(Settings& settings, const MonitorTarget& target,
                                            LinkOpener& opener, LinkClock& clock,
                                            const CancelFlag& cancel, LinkEvents& events) {
    const PortSearch search = PortSearch::fromSettings(
        settings, [&events](const QString& failure) { events.systemError(failure); });
    return connectMonitor(search, target, opener, clock, cancel, events);
}

} // namespace diurna
