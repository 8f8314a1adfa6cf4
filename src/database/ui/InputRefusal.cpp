#include "database/ui/InputRefusal.h"

#include "database/input/InputRefused.h"
#include "frame/Session.h"
#include "frame/ui/Dialogs.h"

#include <QTabWidget>
#include <QWidget>

namespace diurna {
namespace {

// A field on a page of a tabbed window is shown first: a hidden field cannot take the focus.
void showPageOf(QWidget* field) {
    for (QWidget* w = field->parentWidget(); w && !w->isWindow(); w = w->parentWidget()) {
        auto* tabs = qobject_cast<QTabWidget*>(w);
        if (!tabs)
            continue;
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->widget(i)->isAncestorOf(field))
                tabs->setCurrentIndex(i);
    }
}

} // namespace

void showRefusal(const Session& session, const InputRefused& refused, QWidget* field) {
    dialogs().warn(session.texts.message(refused.message()));
    if (!field)
        return;
    showPageOf(field);
    field->setFocus(Qt::OtherFocusReason);
}

} // namespace diurna
