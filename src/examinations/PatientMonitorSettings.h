#pragma once

#include "device/MonitorSettings.h"

namespace diurna {

class Row;

// How the monitor is to measure the patient of a full programming, from the patient's row: an
// empty or unknown cuff type is the large cuff, an empty limit 170 mmHg, empty switches are off,
// and no fixed first inflation (empty, or -1 as the settings window stores "previous reading
// plus 35 mmHg") lets the monitor start from its previous reading. The inflation time factor
// stays the monitor's own.
MonitorSettings monitorSettingsOfPatient(const Row& patient);

} // namespace diurna
