#pragma once

#include <QDate>
#include <QString>

namespace diurna {

// The line a dated text (complaints, physical findings, the opinion) gets when the user enters
// it: a no-break space, the day in the given format and ":", so that each entry of the diary
// starts with its date.
QString dateStampLine(const QDate& day, const QString& format);
// The text with the stamp line appended as its last line.
QString withDateStamp(const QString& text, const QString& stampLine);
// The text without the stamp line when that is still its unchanged last line; the text as it
// is otherwise (the user wrote after the stamp, or removed it).
QString withoutUnchangedDateStamp(const QString& text, const QString& stampLine);

} // namespace diurna
