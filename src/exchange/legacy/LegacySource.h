#pragma once

#include "database/Row.h"

#include <QHash>
#include <QString>
#include <stdexcept>
#include <vector>

namespace diurna {

// One row of an older database: its values by column name, and where it stands in its table
// (the record number of a file table, the key of a database row) so that a message can point
// at it.
struct SourceRow {
    int number = 0;
    Row values;
    // Columns whose value the reader could not take, with the reason; they read as null.
    QHash<QString, QString> damage; // lower-case column name -> problem
};

// A source that fails while it is read (a file removed, a server gone).
class LegacySourceError : public std::runtime_error {
  public:
    explicit LegacySourceError(const QString& message)
        : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromStdString(what()); }
};

// An older database the import reads from: a folder of Paradox tables, a file of this
// program's own schema, an Access file. Every kind answers the same questions, so one copy
// procedure serves them all. Table and column names compare without regard to case. A table
// the source lacks has no rows. Failures throw LegacySourceError.
class LegacySource {
  public:
    virtual ~LegacySource() = default;

    // The folder or file, as the window and the messages show it.
    virtual QString describe() const = 0;
    virtual int count(const char* table) = 0;
    // Every row of the table, in table order.
    virtual std::vector<SourceRow> rows(const char* table) = 0;
    // The rows whose `column` holds `key`, in table order.
    virtual std::vector<SourceRow> rowsWhere(const char* table, const char* column, int key) = 0;
};

} // namespace diurna
