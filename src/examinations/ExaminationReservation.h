#pragma once

#include "database/Row.h"
#include "examinations/ExaminationNumbering.h"
#include "examinations/PeriodTimes.h"

#include <QString>
#include <optional>
#include <variant>

namespace diurna {

class ReservationLocks;
class TDMVesp;

// The examination row a Send reserves before its transfer: it has its key (which the monitor is
// given), its number, the patient and the physician, but no device letter and no start until
// the transfer has succeeded, so no list, numbering or download takes it for an examination.
struct Reservation {
    int vizsAz = -1;
    int vizsOrvAz = -1;
    int betegAz = -1;
    ExaminationNumbering numbering;
};

// Whether the examination row is a reservation still (or left behind by a Send that never ended):
// no device letter, start or time of programming yet.
bool isReservation(const Row& vizsgalat);

// Why a Send did not start.
enum class SendRefusal {
    UnknownPatient,
    UnknownPhysician,
    AnotherSendRunning, // another program is sending for the same patient
};
// In English, for the command line.
QString describeRefusal(SendRefusal refusal);

// Reserves the row in a short transaction of its own. The number is worked out under a lock
// of the patient's row, after the patient's leftover reservations are removed; the row's lock
// (ReservationLocks) is taken before the row can be seen and stays with the caller until it
// releases it. Refused while another program is sending for the same patient. Database
// errors throw.
std::variant<Reservation, SendRefusal> reserveExamination(TDMVesp& db, ReservationLocks& locks,
                                                          int vizsOrvAz, int betegAz);

// Removes the reservations that no running program holds (a Send that was killed during its
// transfer), of one patient or of every patient, each with its rows. Returns how many went.
int removeLeftoverReservations(TDMVesp& db, ReservationLocks& locks,
                               std::optional<int> betegAz = std::nullopt);

} // namespace diurna
