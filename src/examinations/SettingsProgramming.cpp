/*
 * Builds a programming request with settingsOnly set, carrying only the monitor settings and the
 * clock flag.
 */
#include "examinations/SettingsProgramming.h"

namespace diurna {

ProgramRequest settingsOnlyRequest(const MonitorSettings& settings, bool setClock) {
    ProgramRequest request;
    request.settingsOnly = true;
    request.setClock = setClock;
    request.monitorSettings = settings;
    return request;
}

} // namespace diurna
