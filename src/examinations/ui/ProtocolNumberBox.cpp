#include "examinations/ui/ProtocolNumberBox.h"

#include "examinations/ProtocolInputRules.h"

#include <QLineEdit>

namespace diurna {

ProtocolNumberBox::ProtocolNumberBox(Kind kind, QWidget* parent) : QComboBox(parent), kind_(kind) {
    setEditable(true);
    setInsertPolicy(NoInsert);
    // The list would complete "1" to "10" on its own; the rules decide instead.
    setCompleter(nullptr);
    lineEdit()->setMaxLength(2);
    const QStringList items = kind == Kind::Interval ? QStringList{"10", "15", "20", "30", "40",
                                                                   "50", "60", "70", "80", "90"}
                                                     : QStringList{"24", "36", "48"};
    addItems(items);
    setCurrentIndex(-1);
    setMinimumContentsLength(3);
    connect(this, &QComboBox::editTextChanged, this, &ProtocolNumberBox::correct);
}

void ProtocolNumberBox::setValue(const QString& text) {
    correcting_ = true;
    setEditText(text);
    correcting_ = false;
}

void ProtocolNumberBox::correct(const QString& typed) {
    if (correcting_)
        return;
    QString text;
    bool secondDigitOpen = false;
    if (kind_ == Kind::Interval) {
        const IntervalText corrected = correctedInterval(typed);
        text = corrected.text;
        secondDigitOpen = corrected.secondDigitOpen;
    } else {
        text = correctedLength(typed);
    }
    if (text == typed)
        return;
    correcting_ = true;
    QLineEdit* edit = lineEdit();
    edit->setText(text);
    if (secondDigitOpen) {
        // The caret after the first digit, the second chosen: the next digit typed replaces it.
        edit->setCursorPosition(text.size());
        edit->cursorBackward(true, 1);
    }
    correcting_ = false;
}

} // namespace diurna
