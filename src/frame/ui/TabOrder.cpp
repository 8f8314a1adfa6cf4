#include "frame/ui/TabOrder.h"

#include <QWidget>

namespace diurna {

void chainTabOrder(const QList<QWidget*>& widgets) {
    for (qsizetype i = 1; i < widgets.size(); ++i)
        QWidget::setTabOrder(widgets[i - 1], widgets[i]);
}

QList<QWidget*> tabStopsOf(const QWidget* container) {
    QList<QWidget*> stops;
    for (QWidget* widget : container->findChildren<QWidget*>()) {
        if (widget->window() == container->window() && !widget->focusProxy() &&
            (widget->focusPolicy() & Qt::TabFocus) == Qt::TabFocus)
            stops << widget;
    }
    return stops;
}

} // namespace diurna
