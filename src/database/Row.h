#pragma once

#include "database/TableDef.h"

#include <QDateTime>
#include <QStringList>
#include <QVariant>
#include <vector>

namespace diurna {

// Column name → value pairs: the columns a lookup matches, or the parameters of a statement.
using ColumnValues = std::vector<std::pair<QString, QVariant>>;

// One row as a value: either a row of a clinical table (it knows its table, can be posted back
// and converts values by the column types) or a row of a free query (names and values only).
// Column names compare without regard to case. Reading or writing a column the row does not
// have is a programming error and throws DatabaseError.
class Row {
  public:
    Row() = default;
    // A row not yet in the table, holding the table's column defaults (all unmodified, so the
    // database fills them when the row is posted).
    static Row newRowOf(const TableDef& table);
    // A row read from the table; `values` in the table's column order.
    static Row storedRowOf(const TableDef& table, QVariantList values);
    // A row of a free query.
    static Row queryRow(QStringList names, QVariantList values);

    const TableDef* table() const { return table_; }
    bool isNew() const { return isNew_; }
    int columnCount() const { return static_cast<int>(values_.size()); }
    QString columnName(int index) const { return names_.at(index); }
    bool has(QStringView column) const { return indexOf(column) >= 0; }

    QVariant value(QStringView column) const;
    // By position, for query results whose columns have no useful names (aggregates).
    QVariant valueAt(int index) const { return values_.at(index); }
    bool isNull(QStringView column) const;
    // Typed reads: an empty (null) value reads as 0, "", false or an invalid date-time.
    int integer(QStringView column) const;
    QString text(QStringView column) const;
    double real(QStringView column) const;
    bool flag(QStringView column) const;
    double dayCount(QStringView column) const;
    QDateTime dateTime(QStringView column) const;
    // The table's key of this row (0 for a new row of a counter table).
    int key() const;

    // Writes mark the column modified; post() stores the modified columns only.
    void setValue(QStringView column, const QVariant& value);
    void setInteger(QStringView column, int value) { setValue(column, value); }
    void setText(QStringView column, const QString& value) { setValue(column, value); }
    void setReal(QStringView column, double value) { setValue(column, value); }
    void setFlag(QStringView column, bool value) { setValue(column, value); }
    void setDayCount(QStringView column, double value) { setValue(column, value); }
    // A wall-clock value (WallClock.h); an invalid one throws DatabaseError instead of storing
    // nothing.
    void setDateTime(QStringView column, const QDateTime& value);
    void setNull(QStringView column) { setValue(column, QVariant()); }

    // For a row read again just before it is written: the value the user saw when the edit
    // began, which the update then requires the database to still hold (RowChangedElsewhere).
    void setValueAsRead(QStringView column, const QVariant& value);

    bool isModified(QStringView column) const;
    // The modified columns with their values, in column order.
    ColumnValues modifiedValues() const;
    // The modified columns with the values they had when the row was read (empty for a new
    // row): an update stores only when these are still what the database holds.
    ColumnValues originalValues() const;
    // The key the row had when it was read (posting an edited key updates the row it came from).
    const QVariant& storedKey() const { return storedKey_; }

  private:
    int indexOf(QStringView column) const;
    int requireIndex(QStringView column) const;

    const TableDef* table_ = nullptr;
    bool isNew_ = false;
    QStringList names_;
    QVariantList values_;
    QVariantList originals_; // as read; empty for a new row and a query row
    std::vector<bool> modified_;
    QVariant storedKey_;
};

// The value as the column type keeps it: integers as int, flags as bool, date-times and floats
// as double, texts as QString; a QDateTime or QDate for a date-time column becomes its day
// count (an invalid one throws DatabaseError). Null stays null.
QVariant normalisedValue(ColumnType type, const QVariant& value);

} // namespace diurna
