#pragma once

#include "risk/CvReportHeader.h"

#include <functional>

namespace diurna {

// What the risk factor window needs of the reports, filled in where the windows are wired
// together; Print is disabled while previewCvReport is empty.
struct RiskWindowHooks {
    // Whether the desktop names a default printer (printing needs one).
    std::function<bool()> defaultPrinterExists;
    // Shows the preview of the CV report of the current patient with these header texts.
    std::function<void(const CvReportHeader&)> previewCvReport;
    // Closes the open report previews (they show the patient as it was).
    std::function<void()> closeReportPreviews;
};

} // namespace diurna
