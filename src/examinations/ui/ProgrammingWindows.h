#pragma once

#include "device/ui/TransferPorts.h"
#include "examinations/ui/TervDay.h"

#include <functional>
#include <memory>

namespace diurna {

class ReservationLocks;
class TDMVesp;
struct Session;

// The windows of programming a monitor, made once for the run: the protocol set-up with its
// dialogs, and the locks of the reservations its Sends make.
class ProgrammingWindows {
  public:
    ProgrammingWindows(Session& session, TDMVesp& data,
                       TransferPorts ports = TransferPorts::serial());
    ~ProgrammingWindows();
    ProgrammingWindows(const ProgrammingWindows&) = delete;
    ProgrammingWindows& operator=(const ProgrammingWindows&) = delete;

    // The main window's Send: the protocol set-up of the current patient, modally.
    void protocolSetup();
    // What opens once the Send has programmed an examination (the examination viewer).
    void setProgrammedHook(std::function<void(const ProgrammedExamination&)> hook);
    // Removes the reservations of Sends that a program that ended left behind; at start-up.
    int removeLeftovers();

    TervDay& setup() const { return *tervDay_; }

  private:
    TDMVesp& data_;
    std::unique_ptr<ReservationLocks> locks_;
    std::unique_ptr<TervDay> tervDay_;
};

} // namespace diurna
