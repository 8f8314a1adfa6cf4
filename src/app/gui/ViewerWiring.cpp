#include "app/gui/ViewerWiring.h"

#include "analysis/DayCountText.h"
#include "analysis/PrintQueueStore.h"
#include "analysis/ProtocolFields.h"
#include "analysis/ViewedExamination.h"
#include "analysis/ui/ExaminationViewer.h"
#include "analysis/ui/ViewerTimeEditor.h"
#include "app/gui/ProgramRun.h"
#include "database/DataModule.h"
#include "database/input/BirthDateLayout.h"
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
#include "reports/ui/ReportPreviewWindow.h"
#include "reports/ui/TprintdelDialog.h"

#include <QApplication>

namespace diurna {

namespace {

void preview(const Session& session, ExaminationReport& report) {
    ReportPreviewWindow::open(session, report.prepare(), report.title(),
                              QApplication::activeWindow());
}

// The physician, the patient and the birth date of the viewed examination for a page's frame.
ReportSubject subjectOf(const Session& session, const TDMVesp& data,
                        const ViewedExamination& viewed) {
    const auto joined = [](const std::optional<PersonName>& name) {
        return name ? name->familyName + QLatin1Char(' ') + name->firstName : QString();
    };
    ReportSubject subject;
    subject.physicianText = joined(data.physicianName(viewed.physician()));
    subject.patientText = joined(data.patientName(viewed.patient()));
    const Row& patient = viewed.details().patient;
    if (!isMissingBirthDate(patient.dayCount(u"Szuldat"), patient.isNull(u"Szuldat")))
        subject.birthDateText =
            dayCountText(patient.dayCount(u"Szuldat"), session.text(73, "dd/MM/yyyy"));
    return subject;
}

void preview(const Session& session, ReportDocument document, const QString& title) {
    ReportPreviewWindow::open(session, std::move(document), title, QApplication::activeWindow());
}

// The examination with the texts of the viewer's physician and patient fields.
ExaminationToSave shownExamination(const ViewedExamination& viewed) {
    const ExaminationDetails& details = viewed.details();
    return {viewed.vizsAz(), personText(details.physician), personText(details.patient)};
}

std::shared_ptr<ExaminationSaving> makeSaving(ProgramRun& run) {
    Session* session = run.session();
    const TextLookup texts = [session](int number, const char* english) {
        return session->text(number, english);
    };
    // The report written beside the exchange file is the one standardReportWriter names.
    auto saving = std::make_shared<ExaminationSaving>(*session, *run.data(), *run.identityWindow(),
                                                      standardReportWriter(*run.data(), texts));
    // What the report composer's print window will do on closing; until it exists, its previews.
    saving->closePrintWindow = &ReportPreviewWindow::closeAll;
    return saving;
}

} // namespace

ViewerHooks makeViewerHooks(ProgramRun& run, std::shared_ptr<DatabaseWindows> database) {
    Session& session = *run.session();
    TDMVesp& data = *run.data();
    ViewerHooks hooks;
    hooks.editTime = interDayTimeEditor(session);
    // The reports read this workstation's queues as they are when the preview opens.
    hooks.previewQueue = [&session, &data](const ViewedExamination& viewed, PrintQueueKind kind,
                                           bool histogramNumbering) {
        const auto report =
            queueReport(session, viewed, loadPrintQueues(data), kind, histogramNumbering);
        preview(session, *report);
    };
    hooks.removeQueuedPage = [&session, &data](const ViewedExamination&, PrintQueueKind kind) {
        TprintdelDialog dialog(session, data, kind, QApplication::activeWindow());
        dialog.showModal();
    };
    hooks.printMeasurementList = [&session](const ViewedExamination& viewed) {
        MeasurementListReport report(session, viewed);
        preview(session, report);
    };
    hooks.printInterpretation = [&session, &data](const ViewedExamination& viewed,
                                                  const Interpretation& interpretation) {
        preview(
            session,
            interpretationReportDocument(session, interpretation, subjectOf(session, data, viewed)),
            session.text(1069, "Guideline interpretation"));
    };
    hooks.printComparison = [&session, &data](const ViewedExamination& viewed,
                                              const std::vector<ComparisonRow>& rows) {
        preview(session, comparisonReportDocument(session, rows, subjectOf(session, data, viewed)),
                session.text(1065, "Examinations side by side"));
    };
    hooks.showPatient = [database] { database->editPatient(); };
    hooks.showOpinion = [database] { database->showOpinion(); };
    const std::shared_ptr<ExaminationSaving> saving = makeSaving(run);
    hooks.save = [saving](const ViewedExamination& viewed) {
        saving->saveExamination(shownExamination(viewed), SendMode::Save);
    };
    hooks.saveAndSend = [saving](const ViewedExamination& viewed) {
        saving->saveExamination(shownExamination(viewed), SendMode::SaveAndSend);
    };
    hooks.exportExamination = [&session, &data](const ViewedExamination& viewed) {
        const ExaminationToSave shown = shownExamination(viewed);
        runExaminationExport(
            session, data, viewed.vizsAz(),
            examinationFileStem(shown.physicianText, shown.patientText, wallClockNow()));
    };
    return hooks;
}

} // namespace diurna
