/*
 * Builds the monitor settings for a full programming from the patient's row. A MonitorSettings
 * default is overwritten only by a column that is present and in range.
 */
#include "examinations/PatientMonitorSettings.h"

#include "database/Row.h"

namespace diurna {

MonitorSettings monitorSettingsOfPatient(const Row& patient) {
    MonitorSettings settings;
    const int cuff = patient.integer(u"Mandzsetta");
    if (!patient.isNull(u"Mandzsetta") && cuff >= 0 && cuff <= 3)
        settings.cuffType = static_cast<uint8_t>(cuff);
    const int pressure = patient.integer(u"Celnyomas");
    // Any value outside 1..255, including the stored -1, leaves fixedInitialPressure at its
    // default.
    if (pressure > 0 && pressure <= 255)
        settings.fixedInitialPressure = static_cast<uint8_t>(pressure);
    settings.repeatFailed = patient.flag(u"Hibaismetles");
    if (!patient.isNull(u"F_Hatarertek"))
        settings.pressureLimit = patient.integer(u"F_Hatarertek");
    settings.inflationCheck = patient.flag(u"F_Vizsgalat");
    return settings;
}

} // namespace diurna
