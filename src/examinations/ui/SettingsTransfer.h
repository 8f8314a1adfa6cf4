#pragma once

#include "device/MonitorSettings.h"
#include "device/ui/TransferPorts.h"

class QWidget;

namespace diurna {

struct Session;

// The settings window's transfer to the monitor: the monitor settings and, when asked, the
// computer's clock, in the transfer window (mode 1, settings only). False, after message 234,
// when the monitor did not take them.
bool sendSettingsToMonitor(Session& session, const MonitorSettings& settings, bool setClock,
                           QWidget* parent, TransferPorts ports = TransferPorts::serial());

} // namespace diurna
