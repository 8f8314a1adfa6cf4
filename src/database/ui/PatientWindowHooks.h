#pragma once

#include <QString>
#include <functional>

namespace diurna {

// What the patient details window opens in other subsystems' windows, filled in by them once
// they exist; a button whose hook is empty is disabled. Each runs with the patient stored and
// current.
struct PatientWindowHooks {
    std::function<void()> riskFactors; // "Risk calc": the risk factor window
    std::function<void()> cvReport;    // the cardiovascular report
    // The patient report, after the printer check, with the birth date as the window's input
    // shows it (empty when nothing was typed there).
    std::function<void(const QString& birthDateText)> patientReport;
    // Closes the open report previews (they show the patient as it was).
    std::function<void()> closeReportPreviews;
    // The patient's examinations side by side.
    std::function<void(int betegAz)> examinations;
};

} // namespace diurna
