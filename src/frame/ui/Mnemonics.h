#pragma once

#include <QChar>
#include <QList>
#include <QSet>

class QMenuBar;
class QWidget;

namespace diurna {

// The one place that hands out keyboard mnemonics (Alt + letter). Texts come from the language
// files, which carry none, so every window asks here after its captions are set.

// Gives every button and check box of `window` (and a checkable group box), and every label
// with a buddy, a mnemonic of its own (Alt + letter), in the order they were made: the first
// letter of a word that no earlier control took, else any free letter of its text. Texts come
// from the language files, which carry no mnemonics; a text that has an "&" already keeps it.
void assignMnemonics(QWidget* window);

// Gives the menus of `bar` mnemonics among themselves (Alt + letter opens one), and the items of
// each menu mnemonics among the items of that menu.
void assignMenuMnemonics(QMenuBar* bar);

// Gives each label and button of a window its own keyboard mnemonic, in the order given: the
// first letter of its text that no earlier one uses (a translated text brings none of its own).
// Labels take it for their buddy field.
void giveMnemonics(const QList<QWidget*>& controls);

// For windows with more controls than letters: the `required` ones (buttons, labels of fields)
// get their letters first, chosen together so that each gets one whenever the letters of their
// texts allow it; then the `others` (boxes, check boxes) take, in order, what is left.
void giveMnemonics(const QList<QWidget*>& required, const QList<QWidget*>& others);

// For controls shown beside others that already hold `reserved` letters (a page of tabs beside
// the window's own buttons): each takes, in order, the first letter of its text not yet used.
// Returns the reserved letters with those given now.
QSet<QChar> giveMnemonicsBeside(const QSet<QChar>& reserved, const QList<QWidget*>& controls);

} // namespace diurna
