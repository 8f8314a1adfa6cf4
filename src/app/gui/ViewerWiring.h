#pragma once

#include "analysis/ui/ViewerHooks.h"

#include <memory>

namespace diurna {

class DatabaseWindows;
struct Session;

class TDMVesp;

// The examination viewer's ways into the windows of the other subsystems that exist so far: the
// time editor, the patient window, the opinion window, the previews of the print queues and the
// measurement list, and the queues' removal dialogs. The composer and saving join as they
// arrive.
ViewerHooks makeViewerHooks(Session& session, TDMVesp& data,
                            std::shared_ptr<DatabaseWindows> database);

} // namespace diurna
