#pragma once

#include <QString>

namespace diurna {

struct Session;

// A control's text: message `number` of the loaded language, or the English design caption
// without its padding; a translation longer than the caption's reserved room (its underscores)
// is cut to it with "...".
QString designText(const Session& session, int number, const char* designCaption);

} // namespace diurna
