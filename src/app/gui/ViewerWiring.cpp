#include "app/gui/ViewerWiring.h"

#include "analysis/ProtocolFields.h"
#include "analysis/ViewedExamination.h"
#include "analysis/ui/ExaminationViewer.h"
#include "analysis/ui/ViewerTimeEditor.h"
#include "app/gui/ProgramRun.h"
#include "database/DataModule.h"
#include "database/ui/DatabaseWindows.h"
#include "exchange/StandardReport.h"
#include "exchange/ui/ExaminationSaving.h"
#include "frame/Session.h"
#include "frame/ui/Dialogs.h"
#include "reports/ui/ReportPreviewWindow.h"

#include <QApplication>

namespace diurna {

namespace {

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
    ViewerHooks hooks;
    hooks.editTime = interDayTimeEditor(*run.session());
    hooks.showPatient = [database] { database->editPatient(); };
    hooks.showOpinion = [database] { database->showOpinion(); };
    const std::shared_ptr<ExaminationSaving> saving = makeSaving(run);
    hooks.save = [saving](const ViewedExamination& viewed) {
        saving->saveExamination(shownExamination(viewed), SendMode::Save);
    };
    hooks.saveAndSend = [saving](const ViewedExamination& viewed) {
        saving->saveExamination(shownExamination(viewed), SendMode::SaveAndSend);
    };
    return hooks;
}

void openNewestExamination(ProgramRun& run, const ViewerHooks& hooks) {
    TDMVesp& data = *run.data();
    const CurrentSelection selection = data.selection();
    const Cursor examinations =
        data.examinationList(selection.vizsOrvAz, selection.betegAz, QStringLiteral("D"));
    if (examinations.isEmpty()) {
        dialogs().inform(run.session()->text(235, "No examination was found."));
        return;
    }
    openExaminationViewer(*run.session(), data, examinations.rows().back().key(), hooks,
                          QApplication::activeWindow());
}

} // namespace diurna
