#include "app/gui/ViewerWiring.h"

#include "analysis/ui/ViewerTimeEditor.h"
#include "database/ui/DatabaseWindows.h"
#include "frame/Session.h"

namespace diurna {

ViewerHooks makeViewerHooks(Session& session, std::shared_ptr<DatabaseWindows> database) {
    ViewerHooks hooks;
    hooks.editTime = interDayTimeEditor(session);
    hooks.showPatient = [database] { database->editPatient(); };
    hooks.showOpinion = [database] { database->showOpinion(); };
    return hooks;
}

} // namespace diurna
