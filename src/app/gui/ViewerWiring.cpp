#include "app/gui/ViewerWiring.h"

#include "analysis/ui/ExaminationViewer.h"
#include "analysis/ui/ViewerTimeEditor.h"
#include "app/gui/ProgramRun.h"
#include "database/DataModule.h"
#include "database/ui/DatabaseWindows.h"
#include "frame/Session.h"
#include "frame/ui/Dialogs.h"

#include <QApplication>

namespace diurna {

ViewerHooks makeViewerHooks(Session& session, std::shared_ptr<DatabaseWindows> database) {
    ViewerHooks hooks;
    hooks.editTime = interDayTimeEditor(session);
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
