#include "app/gui/CommandHooksFactory.h"

#include "app/gui/ProgramRun.h"
#include "database/ui/DatabaseWindows.h"
#include "examinations/ui/ExaminationWindows.h"
#include "examinations/ui/ProgrammingWindows.h"
#include "reports/ui/ReportPreviewWindow.h"
#include "risk/ui/RiskWindows.h"

#include <cstdio>
#include <memory>

namespace diurna {

CommandHooks makeCommandHooks(ProgramRun& run) {
    auto database = std::make_shared<DatabaseWindows>(*run.session(), *run.data());
    auto risk = std::make_shared<RiskWindows>(*run.session(), *run.data());
    // The patient report joins the patient window here once it exists.
    database->setPatientHooks({[risk] { risk->riskFactors(); },
                               [risk] { risk->cvReport(); },
                               {},
                               &ReportPreviewWindow::closeAll});
    auto programming = std::make_shared<ProgrammingWindows>(*run.session(), *run.data());
    // A Send that a program killed during its transfer left half-done is removed now.
    try {
        programming->removeLeftovers();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "diurna: %s\n", error.what());
    }
    auto examinations = std::make_shared<ExaminationWindows>(*run.session(), *run.data());
    // The examination viewer joins through programming->setProgrammedHook() and
    // examinations->setViewerHook() once it exists.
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
    return hooks;
}

} // namespace diurna
