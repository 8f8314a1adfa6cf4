#pragma once

#include <QFontMetrics>
#include <QString>

namespace diurna {

// Whether a column's text may be exactly as wide as its limit or must stay below it.
enum class WidthLimit { AtMost, Below };

// The text as a fixed-width list column draws it: whole when it fits, otherwise cut one
// character at a time, with "..." appended, until it fits.
QString shortenedToWidth(const QString& text, const QFontMetrics& metrics, int limit,
                         WidthLimit rule);

} // namespace diurna
