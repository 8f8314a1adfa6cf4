/*
 * Reads the raw document text, keeping no-break spaces, and turns paragraph and line separators
 * into newlines.
 */
#include "database/ui/PlainText.h"

#include <QPlainTextEdit>
#include <QTextDocument>

namespace diurna {

QString plainTextOf(const QPlainTextEdit* edit) {
    QString text = edit->document()->toRawText();
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    return text;
}

} // namespace diurna
