#include "device/PortSearch.h"

#include "frame/ProgramSettings.h"

namespace diurna {

PortSearch PortSearch::fromSettings(Settings& settings,
                                    std::function<void(const QString&)> reportFailure) {
    PortSearch search;
    search.modelVs1 = settings.values().device.deviceType == kDeviceTypeVs1;
    search.portPattern = settings.values().device.portPattern;
    search.configuredPort =
        settings.configuration().integer(QStringLiteral("DEVICE"), QStringLiteral("COM"));
    search.rememberPort = [&settings, report = std::move(reportFailure)](int port) {
        if (auto written = settings.write(QStringLiteral("DEVICE"), QStringLiteral("COM"), port);
            !written && report)
            report(written.error());
    };
    return search;
}

} // namespace diurna
