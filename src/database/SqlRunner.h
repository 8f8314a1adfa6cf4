#pragma once

#include "database/Cursor.h"
#include "database/Row.h"
#include "database/SqlDialect.h"

#include <QHash>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <memory>

namespace diurna {

// Runs SQL on one connection. Values always travel as bound parameters (":Name" in the text);
// a QDateTime or QDate becomes its day count on the way. Statements with parameters are
// prepared once and reused. Every failure throws DatabaseError with the engine's text.
class SqlRunner {
  public:
    SqlRunner(QSqlDatabase database, SqlDialect dialect);
    ~SqlRunner();
    SqlRunner(const SqlRunner&) = delete;
    SqlRunner& operator=(const SqlRunner&) = delete;

    SqlDialect dialect() const { return dialect_; }
    QSqlDatabase& database() { return database_; }

    // All rows of a statement; with `table`, the statement selects that table's columns in
    // their order and the rows become rows of the table.
    Cursor select(const QString& sql, const ColumnValues& params = {},
                  const TableDef* table = nullptr);
    // The first column of the first row; null when there is no row.
    QVariant scalar(const QString& sql, const ColumnValues& params = {});
    // The number of rows the statement changed.
    int execute(const QString& sql, const ColumnValues& params = {});
    // Statements without parameters that cannot be prepared (table creation and the like).
    void executeDirect(const QString& sql);

    // Forgets the prepared statements (before the connection closes).
    void clearPrepared();

  private:
    QSqlQuery& run(const QString& sql, const ColumnValues& params);

    QSqlDatabase database_;
    SqlDialect dialect_;
    QHash<QString, std::shared_ptr<QSqlQuery>> prepared_;
    std::unique_ptr<QSqlQuery> direct_;
};

// The value as it is bound: date-times as day counts, everything else unchanged.
QVariant boundValue(const QVariant& value);

} // namespace diurna
