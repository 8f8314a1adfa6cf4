#pragma once

#include "analysis/DayNightSwitches.h"
#include "analysis/ExaminationComparison.h"
#include "analysis/Interpretation.h"
#include "analysis/PrintQueue.h"

#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace diurna {

class ViewedExamination;

// What the time editor is asked: a date-time to move between two bounds (both inclusive), with
// the caption of its field.
struct TimeEditRequest {
    QString label;
    double value = 0;
    TimeBounds bounds;
};

// What the examination viewer opens in other subsystems' windows, handed over by the program's
// top floor. A button whose hook is empty is disabled.
struct ViewerHooks {
    // The time editor (the period-boundary dialog): the value chosen, nothing when cancelled.
    // Serves the segment's Set buttons and the day/night dialog.
    std::function<std::optional<double>(const TimeEditRequest&)> editTime;

    // The report previews of the print queues ("Print" on the curve, statistics, correlation and
    // histogram pages), run only when the queue holds a page; `histogramNumbering` is the
    // histogram page's numbering box.
    std::function<void(const ViewedExamination&, PrintQueueKind, bool histogramNumbering)>
        previewQueue;
    // The removal dialogs ("-") of a queue; the viewer reads the queue again afterwards.
    std::function<void(const ViewedExamination&, PrintQueueKind)> removeQueuedPage;
    // The measurement list report (the list page's print button).
    std::function<void(const ViewedExamination&)> printMeasurementList;
    // The report composer ("Print report"), run after the printer check.
    std::function<void(const ViewedExamination&)> printReport;
    // The guideline interpretation's report (the interpretation page's print button), and the
    // printed page of the patient's examinations side by side (their window's print button).
    std::function<void(const ViewedExamination&, const Interpretation&)> printInterpretation;
    std::function<void(const ViewedExamination&, const std::vector<ComparisonRow>&)>
        printComparison;
    // The patient window and the opinion window of the current patient.
    std::function<void()> showPatient;
    std::function<void()> showOpinion;
    // Saving the examination as an exchange file and a report ("Save"), and sending both by
    // e-mail ("Save and send").
    std::function<void(const ViewedExamination&)> save;
    std::function<void(const ViewedExamination&)> saveAndSend;
    // Export for other systems ("Export..."): a file chooser offering an HL7 FHIR bundle and a
    // CSV table of the readings.
    std::function<void(const ViewedExamination&)> exportExamination;
};

} // namespace diurna
