#pragma once

#include "analysis/ui/ViewerHooks.h"

#include <memory>

namespace diurna {

class DatabaseWindows;
class ProgramRun;

// The examination viewer's ways into the windows of the other subsystems that exist so far: the
// time editor, the patient window, the opinion window, the previews of the print queues and the
// measurement list, the queues' removal dialogs, the printed interpretation and side-by-side
// page, the report composer, and Save and Save and send. Made once for the run: the own mailer may
// go on sending after the viewer has closed. The composer joins when it arrives.
ViewerHooks makeViewerHooks(ProgramRun& run, std::shared_ptr<DatabaseWindows> database);

} // namespace diurna
