#pragma once

#include "analysis/ui/ViewerHooks.h"

#include <memory>

namespace diurna {

class DatabaseWindows;
struct Session;

// The examination viewer's ways into the windows of the other subsystems that exist so far: the
// time editor, the patient window and the opinion window. The reports and saving join as they
// arrive.
ViewerHooks makeViewerHooks(Session& session, std::shared_ptr<DatabaseWindows> database);

} // namespace diurna
