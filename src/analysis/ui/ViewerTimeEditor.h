#pragma once

#include "analysis/ui/ViewerHooks.h"

namespace diurna {

struct Session;

// The viewer's time editor on the period-boundary dialog (InterDay): moves a stored time by
// hours and minutes within its bounds, for the segment's ends and the day/night dialog.
std::function<std::optional<double>(const TimeEditRequest&)> interDayTimeEditor(Session& session);

} // namespace diurna
