#pragma once

#include "database/Row.h"

namespace diurna {

// An opened examination with everything its viewer shows: the Vizsgalat row, its physician
// (VizsOrv), its patient (Beteg) and its protocol (VizsDay).
struct ExaminationDetails {
    Row examination;
    Row physician;
    Row patient;
    Row protocol;
};

} // namespace diurna
