#pragma once

#include "analysis/ui/ViewerHooks.h"

#include <memory>

namespace diurna {

class DatabaseWindows;
class ProgramRun;

// The examination viewer's ways into the windows of the other subsystems that exist so far: the
// time editor, the patient window, the opinion window, and Save and Save and send. The reports
// join as they arrive. Made once for the run: the own mailer may go on sending after the viewer
// has closed.
ViewerHooks makeViewerHooks(ProgramRun& run, std::shared_ptr<DatabaseWindows> database);

// The main window's Examinations command until the examination list exists: the viewer on the
// newest examination of the current physician and patient (message 235 when there is none).
void openNewestExamination(ProgramRun& run, const ViewerHooks& hooks);

} // namespace diurna
