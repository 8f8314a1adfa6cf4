#pragma once

#include "analysis/ui/ViewerHooks.h"

#include <memory>

namespace diurna {

class DatabaseWindows;
class ProgramRun;
struct Session;

// The examination viewer's ways into the windows of the other subsystems that exist so far: the
// time editor, the patient window and the opinion window. The reports and saving join as they
// arrive.
ViewerHooks makeViewerHooks(Session& session, std::shared_ptr<DatabaseWindows> database);

// The main window's Examinations command until the examination list exists: the viewer on the
// newest examination of the current physician and patient (message 235 when there is none).
void openNewestExamination(ProgramRun& run, const ViewerHooks& hooks);

} // namespace diurna
