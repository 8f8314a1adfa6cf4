#include "app/gui/CommandHooksFactory.h"

#include "analysis/ui/ExaminationComparisonWindow.h"
#include "analysis/ui/ExaminationViewer.h"
#include "app/gui/ProgramRun.h"
#include "app/gui/TVezpult.h"
#include "app/gui/Tportform.h"
#include "app/gui/ViewerWiring.h"
#include "database/ui/DatabaseWindows.h"
#include "examinations/ui/ExaminationWindows.h"
#include "examinations/ui/ProgrammingWindows.h"
#include "exchange/ui/ImportAndShowRun.h"
#include "frame/ui/IdentityWindow.h"
#include "frame/ui/PrinterCheck.h"
#include "reports/ui/PatientReportPreview.h"
#include "reports/ui/ReportPreviewWindow.h"
#include "risk/ui/RiskWindows.h"

#include <QApplication>
#include <cstdio>
#include <memory>

namespace diurna {

CommandHooks makeCommandHooks(ProgramRun& run) {
    auto database = std::make_shared<DatabaseWindows>(*run.session(), *run.data());
    auto risk = std::make_shared<RiskWindows>(*run.session(), *run.data());
    database->setPatientHooks({[risk] { risk->riskFactors(); }, [risk] { risk->cvReport(); },
                               [&run](const QString& birthDateText) {
                                   previewPatientReport(*run.session(), *run.data(), birthDateText);
                               },
                               &ReportPreviewWindow::closeAll,
                               [&run](int betegAz) {
                                   const Session& session = *run.session();
                                   const TDMVesp& data = *run.data();
                                   showExaminationComparison(
                                       session, data, betegAz,
                                       [&session, &data, betegAz](const auto& rows) {
                                           if (defaultPrinterReady(session))
                                               previewExaminationComparison(session, data, betegAz,
                                                                            rows);
                                       },
                                       QApplication::activeModalWidget());
                               }});
    auto programming = std::make_shared<ProgrammingWindows>(*run.session(), *run.data());
    // A Send that a program killed during its transfer left half-done is removed now.
    try {
        programming->removeLeftovers();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "diurna: %s\n", error.what());
    }
    const ViewerHooks viewer = makeViewerHooks(run, database);
    // A Send that has programmed an examination shows it in the viewer.
    programming->setProgrammedHook([&run, viewer](const ProgrammedExamination& programmed) {
        openExaminationViewer(*run.session(), *run.data(), programmed.vizsAz, viewer,
                              QApplication::activeWindow());
    });
    // A Receive that stored into an examination, and the examination list's Open, show it there.
    auto examinations = std::make_shared<ExaminationWindows>(*run.session(), *run.data());
    examinations->setViewerHook([&run, viewer](const ExaminationToOpen& examination) {
        openExaminationViewer(*run.session(), *run.data(), examination.vizsAz, viewer,
                              QApplication::activeWindow());
    });
    CommandHooks hooks;
    hooks.physicianList = [database](int) { database->physicianList(); };
    hooks.newPhysician = [database] { database->newPhysician(); };
    hooks.editPhysician = [database] { database->editPhysician(); };
    hooks.patientList = [database](int) { database->patientList(); };
    hooks.newPatient = [database] { database->newPatient(); };
    hooks.editPatient = [database] { database->editPatient(); };
    hooks.protocolSetup = [programming] { programming->protocolSetup(); };
    hooks.receive = [examinations] { examinations->receive(); };
    hooks.examinationList = [examinations] { examinations->examinationList(); };
    hooks.closeExaminationViewer = closeExaminationViewer;
    auto settings = std::make_shared<Tportform>(
        *run.session(), *run.data(),
        Tportform::Hooks{[&run] {
                             if (run.identityWindow())
                                 run.identityWindow()->open(IdentityWindow::Purpose::Settings);
                         },
                         [&run](bool tellUser) { run.mainWindow()->endForNextStart(tellUser); }});
    hooks.settings = [settings](int page) { settings->open(page); };
    // An exchange file handed over on the command line or by a second copy is imported, and the
    // run ends so that the next start opens with the imported examination current.
    hooks.importStartFile = [&run](const QString& file) {
        if (runImportAndShow(*run.session(), *run.data(), file))
            run.mainWindow()->endAfterImport();
    };
    return hooks;
}

} // namespace diurna
