#pragma once

#include "frame/CommandButtonLayout.h"

#include <QColor>
#include <QRectF>

class QPainter;

namespace diurna {

// Line drawings of the ten main window commands, drawn into `box` (any size; they are designed
// on a 48 x 48 grid).
void drawCommandIcon(QPainter& painter, const QRectF& box, MainCommand command, QColor colour);

} // namespace diurna
