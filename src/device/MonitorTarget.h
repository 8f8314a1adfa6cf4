#pragma once

#include <QString>

namespace diurna {

// Where to look for the monitor: the configured port with the port search, one port number, or
// one device file named directly.
struct MonitorTarget {
    enum class Kind { Configured, Port, Path };
    Kind kind = Kind::Configured;
    int port = 0;
    QString path;

    static MonitorTarget configured() { return {}; }
    static MonitorTarget portNumber(int n) { return {Kind::Port, n, {}}; }
    static MonitorTarget devicePath(const QString& file) { return {Kind::Path, 0, file}; }
};

} // namespace diurna
