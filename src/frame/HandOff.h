#pragma once

#include <QByteArray>
#include <QString>
#include <chrono>
#include <optional>

namespace diurna {

// The line a second copy sends to the copy that owns the home folder, and the answer it waits
// for. The joined command line travels percent-encoded, so any file name fits on one line.
QByteArray encodeHandOff(const QString& joinedArguments);
std::optional<QString> decodeHandOff(const QByteArray& line); // `line` without its "\n"
inline constexpr const char* kHandOffAccepted = "OK\n";
// A longer line is not a hand-off; the owner drops the connection.
inline constexpr int kHandOffLineLimit = 64 * 1024;

enum class HandOffDelivery {
    Accepted,   // the owner has recorded the command line
    NoListener, // nobody listens at the socket (not yet, or no longer)
    NoAnswer,   // connected, but no acceptance came in time
};

// Blocking, without any Qt event loop, so a second copy needs neither a display nor an
// application object.
HandOffDelivery deliverHandOff(const QString& socketPath, const QString& joinedArguments,
                               std::chrono::milliseconds patience);

} // namespace diurna
