#pragma once

#include <QString>

namespace diurna {

struct Session;

// Message `number` as a control with the English design caption `designCaption` shows it: the
// caption's underscores reserve the room, a longer translation is cut to it with "...".
QString designText(const Session& session, int number, const char* designCaption);

// Message `number` for a caption of a window: whole, never cut. The window's layout makes the
// room a translation needs; the design caption only gives the English text (its underscores
// dropped) for a message the language file lacks.
QString windowCaption(const Session& session, int number, const char* designCaption);

} // namespace diurna
