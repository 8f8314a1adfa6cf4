#pragma once

#include "database/Cursor.h"
#include "database/DatabaseError.h"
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
//
// A server connection that was lost (the server restarted, the network dropped) is opened
// again once and the statement run again — but only outside a transaction, where nothing of an
// unfinished action can be lost by it. Inside one the failure ends the action as any other.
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

    // Told by TransactionControl: while a transaction is open a lost connection is not
    // reopened.
    void setInTransaction(bool open) { inTransaction_ = open; }
    // How often the connection has been opened again.
    int reconnections() const { return reconnections_; }

  private:
    QSqlQuery& run(const QString& sql, const ColumnValues& params);
    QSqlQuery& runOnce(const QString& sql, const ColumnValues& params);
    void executeDirectOnce(const QString& sql);
    // After a failure: true when the connection is gone and may be opened again here.
    bool mayReconnectAfter(const DatabaseError& error);
    void reconnect(const DatabaseError& cause);

    QSqlDatabase database_;
    SqlDialect dialect_;
    QHash<QString, std::shared_ptr<QSqlQuery>> prepared_;
    std::unique_ptr<QSqlQuery> direct_;
    bool inTransaction_ = false;
    int reconnections_ = 0;
};

// The value as it is bound: date-times as day counts, everything else unchanged.
QVariant boundValue(const QVariant& value);

} // namespace diurna
