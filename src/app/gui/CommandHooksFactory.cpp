#include "app/gui/CommandHooksFactory.h"

#include "database/ui/DatabaseWindows.h"
#include "frame/ui/ProgramRun.h"
#include "reports/ui/ReportPreviewWindow.h"
#include "risk/ui/RiskWindows.h"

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
    CommandHooks hooks;
    hooks.physicianList = [database](int) { database->physicianList(); };
    hooks.newPhysician = [database] { database->newPhysician(); };
    hooks.editPhysician = [database] { database->editPhysician(); };
    hooks.patientList = [database](int) { database->patientList(); };
    hooks.newPatient = [database] { database->newPatient(); };
    hooks.editPatient = [database] { database->editPatient(); };
    return hooks;
}

} // namespace diurna
