#pragma once

#include "device/MonitorTarget.h"
#include "device/TransferRequest.h"
#include "device/TransferResult.h"
#include "examinations/ExaminationReservation.h"
#include "examinations/MeasurementPlan.h"
#include "examinations/Preset.h"
#include "examinations/TransferRunner.h"

#include <QDateTime>
#include <functional>
#include <variant>

namespace diurna {

class ReservationLocks;
class TDMVesp;

// What the Send of a protocol programs: for whom, with which preset and plan, on which port.
struct ProtocolSend {
    int vizsOrvAz = -1;
    int betegAz = -1;
    Preset preset;
    MeasurementPlan plan;
    MonitorTarget target = MonitorTarget::configured();
};

// How a Send that started ended.
struct SentProtocol {
    int vizsAz = -1; // the examination's key (removed again when the transfer failed)
    int vizsNev = 0; // its number within the patient
    TransferResult transfer;

    bool succeeded() const { return transfer.succeeded(); }
};

// The Send: reserves the examination row, programs the monitor through `transfer` with the
// plan, the new key and the patient's monitor settings, then stores the examination or cleans
// up after a failure (ProgrammingStore). Refused before any transfer when the patient or the
// physician is unknown or another program is sending for the patient. Database errors throw;
// a reservation they leave behind is removed by the next Send or start.
std::variant<SentProtocol, SendRefusal> sendProtocol(TDMVesp& db, ReservationLocks& locks,
                                                     const ProtocolSend& send,
                                                     const TransferRunner& transfer,
                                                     const std::function<QDateTime()>& now);

// The request that programs the monitor for the examination `vizsAz`.
ProgramRequest programRequestFor(const MeasurementPlan& plan, int vizsAz,
                                 const MonitorSettings& settings);

} // namespace diurna
