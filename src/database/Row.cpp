/*
 * Builds Row values and keeps, per column, a current value, a modified flag and, for rows read
 * from a table, the value as read. Writes to table rows pass through normalisedValue, so a value
 * compares the same however the caller or the driver typed it, while query rows keep what they are
 * given. Every access by name goes through a case-insensitive search that throws DatabaseError on
 * a miss.
 */
#include "database/Row.h"

#include "database/DatabaseError.h"
#include "database/DayCount.h"

namespace diurna {
namespace {

// Only the int, bool and text alternatives of the default become values. A YesNo column without
// one still starts as false, and any other column starts null. Example: Vizsgalat.VizsTipus starts
// as the text "L".
QVariant defaultOf(const ColumnDef& column) {
    if (const int* number = std::get_if<int>(&column.defaultValue))
        return *number;
    if (const bool* flag = std::get_if<bool>(&column.defaultValue))
        return *flag;
    if (const char* const* text = std::get_if<const char*>(&column.defaultValue))
        return QString::fromUtf8(*text);
    if (column.type == ColumnType::YesNo)
        return false;
    return QVariant();
}

double dayCountOf(const QVariant& value) {
    if (value.metaType().id() == QMetaType::QDateTime)
        return toDayCount(value.toDateTime());
    if (value.metaType().id() == QMetaType::QDate)
        return toDayCount(value.toDate());
    return value.toDouble();
}

} // namespace

QVariant normalisedValue(ColumnType type, const QVariant& value) {
    // Null is kept before the switch, so an empty column never becomes 0, false or an empty
    // string.
    if (value.isNull())
        return QVariant();
    switch (type) {
    case ColumnType::Counter:
    case ColumnType::Integer:
    case ColumnType::Short:
        return value.toInt();
    case ColumnType::YesNo:
        return value.toBool();
    case ColumnType::DateTime:
        return dayCountOf(value);
    case ColumnType::Float:
        return value.toDouble();
    case ColumnType::Text:
    case ColumnType::Memo:
        return value.toString();
    }
    return value;
}

Row Row::newRowOf(const TableDef& table) {
    Row row;
    row.table_ = &table;
    row.isNew_ = true;
    for (const ColumnDef& column : table.columns) {
        row.names_ << column.qName();
        row.values_ << defaultOf(column);
    }
    // No column is marked modified, so a posted new row stores only what the caller set.
    // originals_ and storedKey_ stay empty, which makes originalValues() empty and
    // setValueAsRead() throw.
    row.modified_.assign(table.columns.size(), false);
    return row;
}

Row Row::storedRowOf(const TableDef& table, QVariantList values) {
    Row row;
    row.table_ = &table;
    for (size_t i = 0; i < table.columns.size(); ++i) {
        row.names_ << table.columns[i].qName();
        // Fewer values than columns leave the remaining columns null; values beyond the column
        // count are ignored.
        const QVariant value =
            i < static_cast<size_t>(values.size()) ? values[static_cast<qsizetype>(i)] : QVariant();
        row.values_ << normalisedValue(table.columns[i].type, value);
    }
    row.modified_.assign(table.columns.size(), false);
    // The as-read copy is taken after normalising, so originals compare by column type like later
    // writes.
    row.originals_ = row.values_;
    row.storedKey_ = row.value(table.keyName());
    return row;
}

Row Row::queryRow(QStringList names, QVariantList values) {
    Row row;
    row.names_ = std::move(names);
    row.values_ = std::move(values);
    row.modified_.assign(static_cast<size_t>(row.names_.size()), false);
    return row;
}

// Linear search; when a query result has duplicate names, the first one wins.
int Row::indexOf(QStringView column) const {
    for (qsizetype i = 0; i < names_.size(); ++i) {
        if (column.compare(names_[i], Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    }
    return -1;
}

int Row::requireIndex(QStringView column) const {
    const int at = indexOf(column);
    if (at < 0) {
        const QString where = table_ ? table_->qName() : QStringLiteral("the query result");
        throw DatabaseError(QStringLiteral("%1 has no column %2").arg(where, column));
    }
    return at;
}

QVariant Row::value(QStringView column) const {
    return values_.at(requireIndex(column));
}

bool Row::isNull(QStringView column) const {
    return value(column).isNull();
}

int Row::integer(QStringView column) const {
    return value(column).toInt();
}

QString Row::text(QStringView column) const {
    return value(column).toString();
}

double Row::real(QStringView column) const {
    return value(column).toDouble();
}

bool Row::flag(QStringView column) const {
    return value(column).toBool();
}

double Row::dayCount(QStringView column) const {
    return dayCountOf(value(column));
}

QDateTime Row::dateTime(QStringView column) const {
    const QVariant stored = value(column);
    // Checked first so that a null column reads as an invalid date-time rather than as day count
    // 0.
    if (stored.isNull())
        return QDateTime();
    return fromDayCount(dayCountOf(stored));
}

int Row::key() const {
    if (!table_)
        throw DatabaseError(QStringLiteral("a query result row has no table key"));
    // A null key reads as 0, which is how a new row of a counter table reports its key.
    return integer(table_->keyName());
}

void Row::setValue(QStringView column, const QVariant& value) {
    const int at = requireIndex(column);
    if (table_) {
        const ColumnDef& def = table_->columns[static_cast<size_t>(at)];
        // Refused for new and stored rows alike, before anything changes.
        if (def.type == ColumnType::Counter)
            throw DatabaseError(QStringLiteral("%1.%2 is filled by the database")
                                    .arg(table_->qName(), def.qName()));
        values_[at] = normalisedValue(def.type, value);
    } else {
        values_[at] = value;
    }
    // The flag is set even when the new value equals the old one, so such a column is still
    // stored.
    modified_[static_cast<size_t>(at)] = true;
}

void Row::setDateTime(QStringView column, const QDateTime& value) {
    // An invalid value is a fault of the caller (a local time a daylight-saving change skips),
    // never "no date": emptying a column is setNull().
    setValue(column, toDayCount(value));
}

void Row::setValueAsRead(QStringView column, const QVariant& value) {
    const int at = requireIndex(column);
    // The column is checked first, so an unknown name throws the column error. Only the as-read
    // value changes; the modified flag stays as it is.
    if (originals_.isEmpty())
        throw DatabaseError(QStringLiteral("only a stored row has values as read"));
    originals_[at] =
        table_ ? normalisedValue(table_->columns[static_cast<size_t>(at)].type, value) : value;
}

bool Row::isModified(QStringView column) const {
    return modified_[static_cast<size_t>(requireIndex(column))];
}

ColumnValues Row::originalValues() const {
    ColumnValues original;
    // New rows and query rows have no as-read values and report none, even for modified columns.
    if (originals_.isEmpty())
        return original;
    for (qsizetype i = 0; i < names_.size(); ++i) {
        if (modified_[static_cast<size_t>(i)])
            original.emplace_back(names_[i], originals_[i]);
    }
    return original;
}

ColumnValues Row::modifiedValues() const {
    ColumnValues changed;
    for (qsizetype i = 0; i < names_.size(); ++i) {
        if (modified_[static_cast<size_t>(i)])
            changed.emplace_back(names_[i], values_[i]);
    }
    return changed;
}

} // namespace diurna
