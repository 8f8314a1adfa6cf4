#pragma once

#include <QList>

class QWidget;

namespace diurna {

// Gives each label and button of a window its own keyboard mnemonic, in the order given: the
// first letter of its text that no earlier one uses (a translated text brings none of its own).
// Labels take it for their buddy field.
void giveMnemonics(const QList<QWidget*>& controls);

// For windows with more controls than letters: the `required` ones (buttons, labels of fields)
// get their letters first, chosen together so that each gets one whenever the letters of their
// texts allow it; then the `others` (boxes, check boxes) take, in order, what is left.
void giveMnemonics(const QList<QWidget*>& required, const QList<QWidget*>& others);

} // namespace diurna
