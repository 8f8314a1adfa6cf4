#pragma once

#include "frame/Expected.h"
#include "frame/ProgramSettings.h"

#include <QString>
#include <functional>

namespace diurna {

// What the standard report of a saved examination is written from.
struct StandardReportRequest {
    int vizsAz = 0;
    QString physicianText; // as the viewer shows them
    QString patientText;
    QString pdfPath;          // the file to write (it exists, empty, and may be replaced)
    ProgramSettings settings; // as they are at the time of the save
};

// Writes the standard report of the examination as a PDF file; fails with the reason.
using StandardReportWriter = std::function<Outcome(const StandardReportRequest&)>;

} // namespace diurna
