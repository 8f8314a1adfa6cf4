#pragma once

namespace diurna {

// An examination for the examination viewer: from the examination list's Open, or stored by a
// Receive.
struct ExaminationToOpen {
    int vizsAz = -1;
    int vizsNev = 0;
    // Programmed and never downloaded: the viewer has no measurements to show yet.
    bool notDownloaded = false;

    friend bool operator==(const ExaminationToOpen&, const ExaminationToOpen&) = default;
};

} // namespace diurna
