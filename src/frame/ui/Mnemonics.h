#pragma once

class QWidget;

namespace diurna {

// Gives every button and check box of `window` (and a checkable group box), and every label
// with a buddy, a mnemonic of its own (Alt + letter), in the order they were made: the first
// letter of a word that no earlier control took, else any free letter of its text. Texts come
// from the language files, which carry no mnemonics; a text that has an "&" already keeps it.
void assignMnemonics(QWidget* window);

} // namespace diurna
