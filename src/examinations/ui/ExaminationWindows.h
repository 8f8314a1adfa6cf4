#pragma once

#include "device/ui/TransferPorts.h"
#include "examinations/ui/ExaminationToOpen.h"

#include <functional>
#include <memory>

namespace diurna {

class TDMVesp;
class VizsDay;
struct Session;

// The main window's Receive and Examinations, made once for the run: the download with its
// storage, and the examination list.
class ExaminationWindows {
  public:
    ExaminationWindows(Session& session, TDMVesp& data,
                       TransferPorts ports = TransferPorts::serial());
    ~ExaminationWindows();
    ExaminationWindows(const ExaminationWindows&) = delete;
    ExaminationWindows& operator=(const ExaminationWindows&) = delete;

    // Receive: downloads and stores the monitor, then opens what it stored.
    void receive();
    // Examinations: the list of the current patient's examinations, modally.
    void examinationList();
    // What opens an examination in the examination viewer: after a Receive that stored into
    // one, and from the list's Open.
    void setViewerHook(std::function<void(const ExaminationToOpen&)> hook);

    VizsDay& list() const { return *vizsDay_; }

  private:
    Session& session_;
    TDMVesp& data_;
    TransferPorts ports_;
    std::function<void(const ExaminationToOpen&)> viewer_;
    std::unique_ptr<VizsDay> vizsDay_;
};

} // namespace diurna
