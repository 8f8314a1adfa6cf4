#include "examinations/ui/ProgrammingWindows.h"

#include "examinations/ExaminationReservation.h"
#include "examinations/ReservationLocks.h"

namespace diurna {

ProgrammingWindows::ProgrammingWindows(Session& session, TDMVesp& data, TransferPorts ports)
    : data_(data), locks_(reservationLocksFor(data)),
      tervDay_(std::make_unique<TervDay>(session, data, *locks_, std::move(ports))) {}

ProgrammingWindows::~ProgrammingWindows() = default;

void ProgrammingWindows::protocolSetup() {
    tervDay_->showModal();
}

void ProgrammingWindows::setProgrammedHook(std::function<void(const ProgrammedExamination&)> hook) {
    tervDay_->setProgrammedHook(std::move(hook));
}

int ProgrammingWindows::removeLeftovers() {
    return removeLeftoverReservations(data_, *locks_);
}

} // namespace diurna
