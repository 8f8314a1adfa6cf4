/*
 * Runs the Send of a protocol: reserveExamination yields a reserved row and its numbering, the
 * row's lock is held while the monitor is programmed, and the outcome decides whether
 * ProgrammingStore stores the examination or abandons the reservation.
 */
#include "examinations/ProtocolSend.h"

#include "database/DataModule.h"
#include "examinations/MeasurementTimes.h"
#include "examinations/PatientMonitorSettings.h"
#include "examinations/ProgrammingRecords.h"
#include "examinations/ProgrammingStore.h"
#include "examinations/ReservationLocks.h"

namespace diurna {

ProgramRequest programRequestFor(const MeasurementPlan& plan, int vizsAz,
                                 const MonitorSettings& settings) {
    ProgramRequest request;
    // The reserved row's key becomes the exam key the monitor records.
    request.exam = examRecordForPlan(plan, vizsAz);
    request.identification = identificationForProgramming();
    request.stamps = measurementTimes(plan);
    request.monitorSettings = settings;
    return request;
}

std::variant<SentProtocol, SendRefusal> sendProtocol(TDMVesp& db, ReservationLocks& locks,
                                                     const ProtocolSend& send,
                                                     const TransferRunner& transfer,
                                                     const std::function<QDateTime()>& now) {
    auto reserved = reserveExamination(db, locks, send.vizsOrvAz, send.betegAz);
    if (const auto* refusal = std::get_if<SendRefusal>(&reserved))
        return *refusal;
    const Reservation reservation = std::get<Reservation>(reserved);
    // Released on every exit, including an exception, but only after the storing or abandoning
    // below has run.
    HeldReservation held(locks, reservation.vizsAz);

    const std::optional<Row> patient = db.locateKey(u"Beteg", send.betegAz);
    const MonitorSettings settings =
        patient ? monitorSettingsOfPatient(*patient) : MonitorSettings{};
    SentProtocol sent;
    sent.vizsAz = reservation.vizsAz;
    sent.vizsNev = reservation.numbering.number;
    sent.transfer = transfer(TransferRequest::programming(
        programRequestFor(send.plan, reservation.vizsAz, settings), send.target));
    if (sent.succeeded())
        storeProgrammedExamination(db, reservation, send.plan, send.preset, now());
    else
        abandonReservation(db, reservation, sent.transfer.program.monitorOverwritten);
    return sent;
}

} // namespace diurna
