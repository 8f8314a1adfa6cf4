#pragma once

#include <QString>
#include <functional>

namespace diurna {

class Settings;

// What the connection needs of the settings: the device model, the port pattern, the
// configured port, and where a port found by the search is remembered. Taken out of the settings
// on the thread that owns them, so that a transfer thread never touches them.
struct PortSearch {
    bool modelVs1 = false;
    QString portPattern;
    int configuredPort = 0; // "[DEVICE] COM"
    // Called with the port number when the search finds the monitor on it.
    std::function<void(int)> rememberPort;

    // From the settings; the port found is written back to "[DEVICE] COM" through them, its
    // failure reported to `reportFailure`.
    static PortSearch fromSettings(Settings& settings,
                                   std::function<void(const QString&)> reportFailure);
};

// "[DEVICE] DeviceType" 1.
inline constexpr int kDeviceTypeVs1 = 1;

} // namespace diurna
