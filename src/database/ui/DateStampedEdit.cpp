#include "database/ui/DateStampedEdit.h"

#include "database/input/DateStamp.h"
#include "database/ui/PlainText.h"

#include <QFocusEvent>
#include <QTextCursor>

namespace diurna {

DateStampedEdit::DateStampedEdit(QString dateFormat, QWidget* parent)
    : QPlainTextEdit(parent), dateFormat_(std::move(dateFormat)) {}

QString DateStampedEdit::currentStamp() const {
    return dateStampLine(QDate::currentDate(), dateFormat_);
}

void DateStampedEdit::setDiaryText(const QString& text) {
    stamp_.clear();
    setPlainText(text);
}

QString DateStampedEdit::textWithoutUnusedStamp() const {
    return stamp_.isEmpty() ? plainTextOf(this)
                            : withoutUnchangedDateStamp(plainTextOf(this), stamp_);
}

void DateStampedEdit::focusInEvent(QFocusEvent* event) {
    QPlainTextEdit::focusInEvent(event);
    // A stamp still pending (the window lost and regained activation) is the same entry.
    if (event->reason() == Qt::PopupFocusReason || !stamp_.isEmpty() || isReadOnly())
        return;
    stamp_ = currentStamp();
    setPlainText(withDateStamp(plainTextOf(this), stamp_));
    moveCursor(QTextCursor::End);
}

void DateStampedEdit::focusOutEvent(QFocusEvent* event) {
    QPlainTextEdit::focusOutEvent(event);
    // Another window in front (a message, the desktop) is no leaving of the field.
    if (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason ||
        stamp_.isEmpty())
        return;
    const QString text = plainTextOf(this);
    const QString left = withoutUnchangedDateStamp(text, stamp_);
    if (left != text)
        setPlainText(left);
    stamp_.clear();
}

} // namespace diurna
