#pragma once

#include <QByteArray>
#include <optional>

namespace diurna {

// The hosted-mode messages as text lines on the host's local socket.
//   to the host:   "4CA <window> 2"  the main window is shown (hide yourself)
//                  "CLOSE"           the program has ended
//   from the host: "4C8"             take over again: show the main window
//                  "CLOSE <0|1|2>"   end the program; 2 means the host itself is closing and
//                                    wants no close request back
struct HostMessage {
    enum class Kind { TakeOver, Close };
    Kind kind;
    int parameter = 0;
};

std::optional<HostMessage> parseHostLine(const QByteArray& line); // without "\n"
QByteArray shownLine(quint64 window);
QByteArray closeLine();

} // namespace diurna
