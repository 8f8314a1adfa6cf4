/*
 * Builds the dated stamp line, appends it as the text's last line and strips it again when nothing
 * was written after it.
 */
#include "database/input/DateStamp.h"

namespace diurna {

QString dateStampLine(const QDate& day, const QString& format) {
    return QChar(0x00A0) + day.toString(format) + QLatin1Char(':');
}

QString withDateStamp(const QString& text, const QString& stampLine) {
    if (text.isEmpty())
        return stampLine;
    return text + QLatin1Char('\n') + stampLine;
}

// A text equal to the stamp alone came from empty input, so it goes back to empty.
QString withoutUnchangedDateStamp(const QString& text, const QString& stampLine) {
    if (text == stampLine)
        return QString();
    const QString lastLine = QLatin1Char('\n') + stampLine;
    if (text.endsWith(lastLine))
        return text.left(text.size() - lastLine.size());
    return text;
}

} // namespace diurna
