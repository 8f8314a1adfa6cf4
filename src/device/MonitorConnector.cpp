#include "device/MonitorConnector.h"

#include "device/CancelFlag.h"
#include "device/Connection.h"
#include "device/PortPath.h"
#include "frame/ProgramSettings.h"

namespace diurna {

std::optional<ConnectedLink> connectMonitor(Settings& settings, const MonitorTarget& target,
                                            LinkOpener& opener, LinkClock& clock,
                                            const CancelFlag& cancel, LinkEvents& events) {
    const auto& device = settings.values().device;
    Connection connection(opener, clock, cancel, events, device.deviceType == kDeviceTypeVs1);
    switch (target.kind) {
    case MonitorTarget::Kind::Path:
        return connection.tryPort({0, target.path});
    case MonitorTarget::Kind::Port:
        return connection.tryPort({target.port, portDevicePath(device.portPattern, target.port)});
    case MonitorTarget::Kind::Configured:
        break;
    }
    auto remember = [&](int port) {
        if (auto written = settings.write(QStringLiteral("DEVICE"), QStringLiteral("COM"), port);
            !written)
            events.systemError(written.error());
    };
    for (int round = 0; round < kConnectRounds && !cancel.isRaised(); ++round) {
        const int configuredPort =
            settings.configuration().integer(QStringLiteral("DEVICE"), QStringLiteral("COM"));
        if (auto found = connection.searchPorts(configuredPort, device.portPattern, remember))
            return found;
    }
    return std::nullopt;
}

} // namespace diurna
