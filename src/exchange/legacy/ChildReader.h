#pragma once

#include "frame/Expected.h"

#include <QByteArray>
#include <chrono>
#include <functional>

namespace diurna {

// Runs a reader of a foreign file format in a child process and returns the bytes it produced.
// A damaged file can make a format library read out of bounds, loop or crash; in a child that
// costs only the child: its death by a signal, a silence longer than `quietLimit` or more than
// `byteLimit` bytes of output become a failure here, and the program goes on. `work` runs in
// the child only; it must not touch the event loop or any thread of the program.
Expected<QByteArray> readInChild(const std::function<Expected<QByteArray>()>& work,
                                 std::chrono::milliseconds quietLimit = std::chrono::seconds(60),
                                 qint64 byteLimit = qint64(1) << 31);

} // namespace diurna
