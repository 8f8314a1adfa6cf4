#pragma once

#include <QString>
#include <functional>

namespace diurna {

// The windows that the main window's commands open, each filled in by the subsystem that owns
// the window. A hook left empty shows nothing.
struct CommandHooks {
    std::function<void(int mode)> physicianList; // selection mode 2
    std::function<void()> newPhysician;
    std::function<void()> editPhysician;
    std::function<void(int mode)> patientList; // selection mode 1
    std::function<void()> newPatient;
    std::function<void()> editPatient;
    std::function<void()> protocolSetup;    // send a protocol to the monitor
    std::function<void()> receive;          // receive measurements from the monitor
    std::function<void()> examinationList;  // examinations of the current patient
    std::function<void(int page)> settings; // page 0 set-up, 1 e-mail
    // Closes the examination viewer before a handed-over file is imported.
    std::function<void()> closeExaminationViewer;
    // Imports the exchange file named in [IMPORT] StartFile (a second copy's hand-off, or the
    // command line of the first copy).
    std::function<void(const QString& startFile)> importStartFile;
};

} // namespace diurna
