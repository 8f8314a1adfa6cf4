/*
 * Moves a position over rows held in memory and finds rows by column values. Movement keeps the
 * position between -1 and count, so stepping past either end returns false without running
 * further.
 */
#include "database/Cursor.h"

#include "database/DatabaseError.h"

namespace diurna {
namespace {

// Null equals only null. If either side is text, both compare as text, so 5 matches "5"; otherwise
// they compare as double if either is a double, else as 64-bit integers.
bool sameValue(const QVariant& stored, const QVariant& wanted) {
    if (stored.isNull() || wanted.isNull())
        return stored.isNull() && wanted.isNull();
    if (stored.metaType().id() == QMetaType::QString ||
        wanted.metaType().id() == QMetaType::QString)
        return stored.toString() == wanted.toString();
    if (stored.metaType().id() == QMetaType::Double || wanted.metaType().id() == QMetaType::Double)
        return stored.toDouble() == wanted.toDouble();
    return stored.toLongLong() == wanted.toLongLong();
}

bool matches(const Row& row, const ColumnValues& match) {
    for (const auto& [column, wanted] : match) {
        QVariant comparable = wanted;
        // Wanted values are first normalised to the column's type when the row knows its table and
        // that column exists.
        if (const TableDef* table = row.table()) {
            if (const ColumnDef* def = table->column(column))
                comparable = normalisedValue(def->type, wanted);
        }
        if (!sameValue(row.value(column), comparable))
            return false;
    }
    return true;
}

} // namespace

bool Cursor::first() {
    position_ = 0;
    return !isEmpty();
}

bool Cursor::last() {
    position_ = count() - 1;
    return !isEmpty();
}

bool Cursor::next() {
    // With 2 rows, next from position 1 moves to 2 and returns false; a further next leaves the
    // position at 2.
    if (position_ < count())
        ++position_;
    return position_ < count();
}

bool Cursor::prior() {
    if (position_ >= 0)
        --position_;
    return position_ >= 0 && !isEmpty();
}

bool Cursor::moveTo(int index) {
    if (index < 0 || index >= count())
        return false;
    position_ = index;
    return true;
}

const Row& Cursor::current() const {
    if (position_ < 0 || position_ >= count())
        throw DatabaseError(QStringLiteral("the cursor stands on no row"));
    return rows_[static_cast<size_t>(position_)];
}

Row& Cursor::current() {
    return const_cast<Row&>(std::as_const(*this).current());
}

bool Cursor::locate(const ColumnValues& match) {
    for (int i = 0; i < count(); ++i) {
        if (matches(rows_[static_cast<size_t>(i)], match)) {
            position_ = i;
            return true;
        }
    }
    return false;
}

Cursor Cursor::filtered(const std::function<bool(const Row&)>& accept) const {
    std::vector<Row> kept;
    for (const Row& row : rows_) {
        if (accept(row))
            kept.push_back(row);
    }
    // The new cursor starts at position 0.
    return Cursor(std::move(kept));
}

} // namespace diurna
