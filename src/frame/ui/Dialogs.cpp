#include "frame/ui/Dialogs.h"

#include <QtGlobal>

namespace diurna {
namespace {

Dialogs* installed = nullptr;

} // namespace

Dialogs& dialogs() {
    Q_ASSERT_X(installed, "dialogs()", "no Dialogs service installed");
    return *installed;
}

void installDialogs(Dialogs* service) {
    installed = service;
}

} // namespace diurna
