/*
 * Builds the ViewerHooks table through which the examination viewer reaches other windows: queue
 * and report previews, the queue removal dialog, the patient and opinion windows, the composer,
 * saving and export. The hooks capture the run's session and data by reference, so both must
 * outlive every hook. One Tprnall composer, held by shared_ptr, is shared by the queue preview,
 * printReport and the saving object, so the histogram numbering set in one preview is seen by the
 * others. Save, Save and send, and export all take the physician and patient texts from
 * shownExamination.
 */
#include "app/gui/ViewerWiring.h"

#include "analysis/PrintQueueStore.h"
#include "analysis/ProtocolFields.h"
#include "analysis/ViewedExamination.h"
#include "analysis/ViewerWorkingFile.h"
#include "analysis/ui/ExaminationViewer.h"
#include "analysis/ui/ViewerTimeEditor.h"
#include "app/gui/ProgramRun.h"
#include "database/DataModule.h"
#include "database/ui/DatabaseWindows.h"
#include "exchange/ExaminationFileNames.h"
#include "exchange/StandardReport.h"
#include "exchange/ui/ExaminationExportRun.h"
#include "exchange/ui/ExaminationSaving.h"
#include "frame/Session.h"
#include "frame/WallClock.h"
#include "frame/ui/Dialogs.h"
#include "reports/InterpretationReport.h"
#include "reports/MeasurementListReport.h"
#include "reports/QueueReports.h"
#include "reports/ReportSubject.h"
#include "reports/ui/ReportPreviewWindow.h"
#include "reports/ui/TprintdelDialog.h"
#include "reports/ui/Tprnall.h"

#include <QApplication>

namespace diurna {

namespace {

// Prepares the report first and hands the result to the preview window, parented to whichever
// window is active, so the report object itself only needs to live through this call.
void preview(const Session& session, ExaminationReport& report) {
    ReportPreviewWindow::open(session, report.prepare(), report.title(),
                              QApplication::activeWindow());
}

// For documents already built, which are moved into the preview window.
void preview(const Session& session, ReportDocument document, const QString& title) {
    ReportPreviewWindow::open(session, std::move(document), title, QApplication::activeWindow());
}

// The examination with the texts of the viewer's physician and patient fields.
ExaminationToSave shownExamination(const ViewedExamination& viewed) {
    const ExaminationDetails& details = viewed.details();
    return {viewed.vizsAz(), personText(details.physician), personText(details.patient)};
}

// Both lambdas capture the composer by value, so the saving object keeps the composer alive. The
// queue loader reads data by reference each time it runs.
std::shared_ptr<ExaminationSaving> makeSaving(ProgramRun& run, std::shared_ptr<Tprnall> composer) {
    Session& session = *run.session();
    TDMVesp& data = *run.data();
    // The standard report beside the exchange file starts with the pages queued in the viewer
    // and numbers histograms as the composer does.
    QueuedForReport queued{[&data] { return loadPrintQueues(data); },
                           [composer] { return composer->histogramNumbering(); }};
    auto saving = std::make_shared<ExaminationSaving>(session, data, *run.identityWindow(),
                                                      standardReportWriter(session, data, queued));
    // Whenever saving invokes this, the shared composer is cancelled.
    saving->closePrintWindow = [composer] { composer->cancel(); };
    return saving;
}

} // namespace

ViewerHooks makeViewerHooks(ProgramRun& run, std::shared_ptr<DatabaseWindows> database) {
    Session& session = *run.session();
    TDMVesp& data = *run.data();
    ViewerHooks hooks;
    hooks.editTime = interDayTimeEditor(session);
    // The reports read this workstation's queues as they are when the preview opens.
    auto composer = std::make_shared<Tprnall>(session, data);
    hooks.previewQueue = [&session, &data, composer](const ViewedExamination& viewed,
                                                     PrintQueueKind kind, bool histogramNumbering) {
        // The composer numbers histograms as the viewer's last histogram preview did.
        if (kind == PrintQueueKind::Histogram)
            composer->setHistogramNumbering(histogramNumbering);
        // Only a Histogram preview changes the composer's numbering, while other kinds pass the
        // flag to the report alone. The queues are loaded anew on every call.
        const auto report =
            queueReport(session, viewed, loadPrintQueues(data), kind, histogramNumbering);
        preview(session, *report);
    };
    hooks.removeQueuedPage = [&session, &data](const ViewedExamination&, PrintQueueKind kind) {
        // The viewed examination is not used; the dialog runs modally and is destroyed when the
        // hook returns.
        TprintdelDialog dialog(session, data, kind, QApplication::activeWindow());
        dialog.showModal();
    };
    hooks.printMeasurementList = [&session](const ViewedExamination& viewed) {
        MeasurementListReport report(session, viewed);
        preview(session, report);
    };
    hooks.printInterpretation = [&session](const ViewedExamination& viewed,
                                           const Interpretation& interpretation) {
        preview(
            session,
            interpretationReportDocument(session, interpretation, reportSubject(session, viewed)),
            session.text(1069, "Guideline interpretation"));
    };
    hooks.printComparison = [&session](const ViewedExamination& viewed,
                                       const std::vector<ComparisonRow>& rows) {
        preview(session, comparisonReportDocument(session, rows, reportSubject(session, viewed)),
                session.text(1065, "Examinations side by side"));
    };
    hooks.showPatient = [database] { database->editPatient(); };
    hooks.showOpinion = [database] { database->showOpinion(); };
    hooks.printReport = [&session, &data, composer](const ViewedExamination& viewed) {
        // The patient key is copied here so that the cvReport source does not depend on viewed
        // after this point.
        const int betegAz = viewed.patient();
        ComposerSources sources;
        sources.cvReport = [&session, &data, betegAz](const ReportSubject& subject) {
            return examinationCvReport(session, data, betegAz, subject);
        };
        composer->showModal(viewed, sources, workingFilePath(session.home));
    };
    // One saving object serves both Save and Save and send; only the SendMode differs.
    const std::shared_ptr<ExaminationSaving> saving = makeSaving(run, composer);
    hooks.save = [saving](const ViewedExamination& viewed) {
        saving->saveExamination(shownExamination(viewed), SendMode::Save);
    };
    hooks.saveAndSend = [saving](const ViewedExamination& viewed) {
        saving->saveExamination(shownExamination(viewed), SendMode::SaveAndSend);
    };
    hooks.exportExamination = [&session, &data](const ViewedExamination& viewed) {
        const ExaminationToSave shown = shownExamination(viewed);
        // The file stem uses the same physician and patient texts as saving, plus the clock read
        // at the moment of export.
        runExaminationExport(
            session, data, viewed.vizsAz(),
            examinationFileStem(shown.physicianText, shown.patientText, wallClockNow()));
    };
    return hooks;
}

} // namespace diurna
