#pragma once

#include <QString>

namespace diurna {

struct Session;

// Message `number` as a control with the English design caption `designCaption` shows it: the
// caption's underscores reserve the room, a longer translation is cut to it with "...".
QString designText(const Session& session, int number, const char* designCaption);

} // namespace diurna
