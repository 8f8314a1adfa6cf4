#pragma once

#include <QString>

namespace diurna {

// The system's text for an error number, cut as the program shows such texts: up to the first
// carriage return or line feed, at most 255 characters.
QString systemErrorText(int errorNumber);
QString shortenedErrorText(const QString& text);

} // namespace diurna
