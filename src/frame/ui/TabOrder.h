#pragma once

#include <QList>

class QWidget;

namespace diurna {

// Tab visits `widgets` in the order given. Windows build their parts in whatever order the code
// finds convenient; this makes the keyboard follow the screen instead of the construction.
void chainTabOrder(const QList<QWidget*>& widgets);

// The controls inside `container` that Tab stops at, in the order they were made (the window's
// own ones; a dialog it owns keeps its own order).
QList<QWidget*> tabStopsOf(const QWidget* container);

} // namespace diurna
