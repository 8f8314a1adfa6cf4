#pragma once

#include "database/Row.h"

#include <functional>
#include <vector>

namespace diurna {

// The rows a query returned, held in memory, with a current position: first, last, next and
// prior move it, `current()` is the row it stands on. Read only what the action needs — the
// queries of the data module are restricted by key, so a cursor stays small.
class Cursor {
  public:
    Cursor() = default;
    explicit Cursor(std::vector<Row> rows) : rows_(std::move(rows)) {}

    int count() const { return static_cast<int>(rows_.size()); }
    bool isEmpty() const { return rows_.empty(); }

    // Each returns false, and leaves the position before the first / after the last row, when
    // there is no such row.
    bool first();
    bool last();
    bool next();
    bool prior();
    // Past the last row (or empty) / before the first row (or empty).
    bool atEnd() const { return position_ >= count(); }
    bool atStart() const { return position_ < 0 || isEmpty(); }
    int position() const { return position_; }
    bool moveTo(int index);

    // The row at the position; DatabaseError when the cursor stands on no row.
    const Row& current() const;
    Row& current();

    // Moves to the first row whose columns equal the values (exact match, case-sensitive for
    // text); false and the position unchanged when no row matches.
    bool locate(const ColumnValues& match);
    // A cursor of the rows for which `accept` holds, in the same order.
    Cursor filtered(const std::function<bool(const Row&)>& accept) const;

    const std::vector<Row>& rows() const { return rows_; }
    std::vector<Row>::const_iterator begin() const { return rows_.begin(); }
    std::vector<Row>::const_iterator end() const { return rows_.end(); }

  private:
    std::vector<Row> rows_;
    int position_ = 0;
};

} // namespace diurna
