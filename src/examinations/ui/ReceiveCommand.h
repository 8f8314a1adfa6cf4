#pragma once

#include "device/ui/TransferPorts.h"
#include "examinations/ui/ExaminationToOpen.h"

#include <QDateTime>
#include <functional>
#include <optional>

class QWidget;

namespace diurna {

class TDMVesp;
struct Session;

// The main window's Receive: downloads the monitor in the transfer window (mode 2) for the
// current physician and patient, stores what it holds and tells the user what became of it: a
// failed transfer (message 234, after the window's own report), an unknown examination (235),
// no patient for a monitor without an examination (169), an examination closed before, and the
// measurements left for the next download or not stored. The examination's physician and
// patient become the current ones. Returns the examination to open in the viewer when the
// download stored into one.
std::optional<ExaminationToOpen> receiveFromMonitor(Session& session, TDMVesp& data,
                                                    QWidget* parent,
                                                    TransferPorts ports = TransferPorts::serial(),
                                                    std::function<QDateTime()> now = nullptr);

} // namespace diurna
