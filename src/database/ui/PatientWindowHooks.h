#pragma once

#include <functional>

namespace diurna {

// What the patient details window opens in other subsystems' windows, filled in by them once
// they exist; a button whose hook is empty is disabled. Each runs with the patient stored and
// current.
struct PatientWindowHooks {
    std::function<void()> riskFactors;   // "Risk calc": the risk factor window
    std::function<void()> cvReport;      // the cardiovascular report
    std::function<void()> patientReport; // the patient report
    // Closes the open report previews (they show the patient as it was).
    std::function<void()> closeReportPreviews;
};

} // namespace diurna
