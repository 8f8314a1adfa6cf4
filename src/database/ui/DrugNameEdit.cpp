/*
 * Completes a drug name from the user's own keystrokes: printable keys and Backspace edit a stored
 * prefix instead of the field, and each change looks the prefix up and shows the completion built
 * from it. Other keys go to QLineEdit, whose edits replace the prefix through textEdited.
 */
#include "database/ui/DrugNameEdit.h"

#include "database/input/DrugNameCompletion.h"
#include "database/input/MedicationInputRules.h"
#include "database/ui/UpperCaseValidator.h"

#include <QKeyEvent>

namespace diurna {

DrugNameEdit::DrugNameEdit(Lookup lookup, QWidget* parent)
    : QLineEdit(parent), lookup_(std::move(lookup)) {
    setMaxLength(kDrugNameLimit);
    setValidator(new UpperCaseValidator(this));
    // Edits other than typing and Backspace (Delete, cut, paste) leave what the field shows as
    // the new prefix, without completing it again.
    connect(this, &QLineEdit::textEdited, this,
            [this](const QString& text) { prefix_ = text.toUpper(); });
}

void DrugNameEdit::restart() {
    prefix_.clear();
    clear();
}

void DrugNameEdit::keyPressEvent(QKeyEvent* event) {
    // Ctrl and Alt combinations, such as shortcuts, skip the prefix handling and reach QLineEdit.
    const bool modified = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier);
    if (event->key() == Qt::Key_Backspace && !modified) {
        prefix_.chop(1);
        showCompletion();
        return;
    }
    const QString typed = event->text();
    if (!modified && !typed.isEmpty() && typed.at(0).isPrint()) {
        // A keystroke that would push the prefix past kDrugNameLimit is dropped, yet the
        // completion is still shown again.
        if (prefix_.size() + typed.size() <= kDrugNameLimit)
            prefix_ += typed.toUpper();
        showCompletion();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void DrugNameEdit::showCompletion() {
    const std::optional<QString> found =
        prefix_.isEmpty() || !lookup_ ? std::nullopt : lookup_(prefix_);
    const DrugNameCompletion completion = completeDrugName(prefix_, found);
    setText(completion.text);
    if (completion.selectionLength > 0)
        setSelection(completion.selectionStart, completion.selectionLength);
    else
        setCursorPosition(completion.selectionStart);
}

} // namespace diurna
