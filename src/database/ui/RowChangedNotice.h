#pragma once

namespace diurna {

struct Session;

// Tells the user that another workstation changed the record they were editing, that their
// changes were not stored and that the window now shows the stored record (text 1170). The
// window then shows the row that RowChangedElsewhere left in its hands.
void tellRowChangedElsewhere(const Session& session);

} // namespace diurna
