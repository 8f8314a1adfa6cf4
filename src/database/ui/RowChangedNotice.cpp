/*
 * Shows a warning in the session's language that another workstation changed the record and the
 * user's changes were not stored.
 */
#include "database/ui/RowChangedNotice.h"

#include "frame/Session.h"
#include "frame/ui/Dialogs.h"

namespace diurna {

void tellRowChangedElsewhere(const Session& session) {
    dialogs().warn(session.text(1170, "Another workstation changed this record after you opened "
                                      "it. Your changes were not stored; the window now shows "
                                      "the record as it is stored."));
}

} // namespace diurna
