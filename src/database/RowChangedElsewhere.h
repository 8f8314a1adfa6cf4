#pragma once

#include "database/DatabaseError.h"
#include "database/Row.h"

namespace diurna {

// An update refused because another workstation changed one of the edited columns after the
// row was read: storing it would overwrite the other's text. Nothing was stored; the row the
// caller posted now holds what the database holds, and current() is the same. A window tells
// the user (text 1170) and shows the row again.
class RowChangedElsewhere : public DatabaseError {
  public:
    explicit RowChangedElsewhere(Row current);

    const Row& current() const { return current_; }

  private:
    Row current_;
};

} // namespace diurna
