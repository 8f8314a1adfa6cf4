#pragma once

#include "app/gui/CommandHooks.h"

namespace diurna {

class ProgramRun;

// The windows of the other subsystems behind the main window's commands, made once for the run
// (they live as long as the main window holds the hooks).
CommandHooks makeCommandHooks(ProgramRun& run);

} // namespace diurna
