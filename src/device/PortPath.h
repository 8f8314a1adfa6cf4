#pragma once

#include <QString>

namespace diurna {

// Port numbers 1..30 are the ones the program tries.
inline constexpr int kFirstPort = 1;
inline constexpr int kLastPort = 30;

// The device file of port n under the configured pattern: "{n}" stands for n and "{n0}" for
// n - 1 ("/dev/ttyUSB{n0}" makes port 1 /dev/ttyUSB0). A pattern with neither names one file
// for every port.
QString portDevicePath(const QString& pattern, int port);

} // namespace diurna
