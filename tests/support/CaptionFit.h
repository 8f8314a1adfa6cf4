#pragma once

#include <QStringList>

class QWidget;

namespace diurna::test {

// The captions of `window` that do not show whole: labels, buttons, check and radio boxes,
// group box titles, tab titles and the headings of lists, each shown (not hidden) and narrower
// than its text needs, or a text that a caption fitting cut short with "...". Each entry names
// the control and its text. The window must be shown (laid out) first.
QStringList clippedCaptions(QWidget* window);

} // namespace diurna::test
