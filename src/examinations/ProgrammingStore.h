#pragma once

#include "examinations/ExaminationReservation.h"
#include "examinations/MeasurementPlan.h"
#include "examinations/Preset.h"

#include <QDateTime>

namespace diurna {

class TDMVesp;

// After a successful transfer, in one transaction: the previous examination is replaced (its
// rows removed) or closed as the numbering said; the reserved row becomes the examination
// (number, start to the minute, time of programming, preset, device letter "D"), with its
// protocol row (VizsDay), its six day-period boundaries (Napszak), and the patient's period
// times and last number (MerTerv).
void storeProgrammedExamination(TDMVesp& db, const Reservation& reservation,
                                const MeasurementPlan& plan, const Preset& preset,
                                const QDateTime& programmedAt);

// After a failed or cancelled transfer, in one transaction: the reserved row goes; when the
// transfer had already written over the monitor's memory, the previous examination is closed,
// as the monitor no longer holds it.
void abandonReservation(TDMVesp& db, const Reservation& reservation, bool monitorOverwritten);

} // namespace diurna
