#pragma once

#include <QString>

class QPlainTextEdit;

namespace diurna {

// The text of a plain text edit as the user wrote it. QPlainTextEdit::toPlainText() turns
// no-break spaces into blanks, which would break the date stamps (and change a stored text that
// holds one merely by showing it).
QString plainTextOf(const QPlainTextEdit* edit);

} // namespace diurna
