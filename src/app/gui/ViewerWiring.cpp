#include "app/gui/ViewerWiring.h"

#include "analysis/DayCountText.h"
#include "analysis/ViewedExamination.h"
#include "analysis/ui/ExaminationViewer.h"
#include "analysis/ui/ViewerTimeEditor.h"
#include "app/gui/ProgramRun.h"
#include "database/DataModule.h"
#include "database/input/BirthDateLayout.h"
#include "database/ui/DatabaseWindows.h"
#include "frame/Session.h"
#include "frame/ui/Dialogs.h"
#include "reports/InterpretationReport.h"
#include "reports/ui/ReportPreviewWindow.h"

#include <QApplication>

namespace diurna {

namespace {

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
    auto* window = new ReportPreviewWindow(session, std::move(document), title,
                                           QApplication::activeModalWidget());
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowModality(Qt::ApplicationModal);
    window->show();
}

} // namespace

ViewerHooks makeViewerHooks(Session& session, TDMVesp& data,
                            std::shared_ptr<DatabaseWindows> database) {
    ViewerHooks hooks;
    hooks.editTime = interDayTimeEditor(session);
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
