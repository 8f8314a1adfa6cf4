#pragma once

#include "database/Row.h"

namespace diurna {

class TDMVesp;

// Stores the physician row and makes the physician current; a new physician gets their
// settings row (thresholds and display switches) at once, and a change of physician leaves no
// patient selected. One transaction.
void storePhysician(TDMVesp& db, Row& physician);
// Makes the physician current (-1: none); another physician than before means no patient.
void selectPhysician(TDMVesp& db, int vizsOrvAz);
// Deletes the physician with their settings and presets (their patients stay for another
// physician) and makes the alphabetically first remaining physician current, or none, with no
// patient. One transaction.
void removePhysician(TDMVesp& db, int vizsOrvAz);

} // namespace diurna
