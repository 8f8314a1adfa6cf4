#include "database/SqlRunner.h"

#include "database/DayCount.h"

#include <QSqlError>
#include <QSqlRecord>

namespace diurna {
namespace {

// Enough prepared statements for every query the program runs repeatedly; beyond that the
// cache starts over rather than growing without bound.
constexpr qsizetype kPreparedLimit = 200;

QString statementForMessage(const QString& sql) {
    QString shortened = sql.simplified();
    if (shortened.size() > 160)
        shortened = shortened.left(157) + QStringLiteral("...");
    return shortened;
}

[[noreturn]] void fail(const QSqlError& error, const QString& sql) {
    QString text = error.databaseText().trimmed();
    if (text.isEmpty())
        text = error.text().trimmed();
    throw DatabaseError(QStringLiteral("%1 [%2]").arg(text, statementForMessage(sql)),
                        error.nativeErrorCode(), text);
}

QString placeholder(const QString& name) {
    return name.startsWith(QLatin1Char(':')) ? name : QLatin1Char(':') + name;
}

Cursor readRows(QSqlQuery& query, const TableDef* table) {
    std::vector<Row> rows;
    const QSqlRecord record = query.record();
    const int columns = record.count();
    QStringList names;
    for (int i = 0; i < columns; ++i)
        names << record.fieldName(i);
    while (query.next()) {
        QVariantList values;
        values.reserve(columns);
        for (int i = 0; i < columns; ++i)
            values << (query.isNull(i) ? QVariant() : query.value(i));
        rows.push_back(table ? Row::storedRowOf(*table, std::move(values))
                             : Row::queryRow(names, std::move(values)));
    }
    return Cursor(std::move(rows));
}

} // namespace

QVariant boundValue(const QVariant& value) {
    // An invalid date-time is refused (toDayCount throws): binding it as NULL would match or
    // store "no date" where the caller meant a time.
    if (value.metaType().id() == QMetaType::QDateTime)
        return toDayCount(value.toDateTime());
    if (value.metaType().id() == QMetaType::QDate)
        return toDayCount(value.toDate());
    return value;
}

SqlRunner::SqlRunner(QSqlDatabase database, SqlDialect dialect)
    : database_(std::move(database)), dialect_(dialect) {}

SqlRunner::~SqlRunner() {
    clearPrepared();
}

void SqlRunner::clearPrepared() {
    prepared_.clear();
    direct_.reset();
}

bool SqlRunner::mayReconnectAfter(const DatabaseError& error) {
    if (dialect_ != SqlDialect::Postgres || inTransaction_)
        return false;
    const QString& code = error.nativeCode();
    // Class 08 (connection exception) and the shutdown codes a restarting server sends.
    if (code.startsWith(QLatin1String("08")) || code == QLatin1String("57P01") ||
        code == QLatin1String("57P02") || code == QLatin1String("57P03"))
        return true;
    // Every error the server reports carries its code; one without comes from the client side,
    // which a lost connection is when the connection no longer answers.
    if (!code.isEmpty())
        return false;
    QSqlQuery probe(database_);
    return !probe.exec(QStringLiteral("SELECT 1"));
}

void SqlRunner::reconnect(const DatabaseError& cause) {
    // The prepared statements died with the old connection.
    clearPrepared();
    database_.close();
    if (!database_.open()) {
        QString reason = database_.lastError().databaseText().simplified();
        if (reason.isEmpty())
            reason = database_.lastError().text().simplified();
        throw DatabaseError(
            QStringLiteral("the connection to the database server was lost (%1) and cannot be "
                           "made again: %2")
                .arg(cause.engineText().simplified(), reason),
            cause.nativeCode(), reason);
    }
    ++reconnections_;
}

QSqlQuery& SqlRunner::run(const QString& sql, const ColumnValues& params) {
    try {
        return runOnce(sql, params);
    } catch (const DatabaseError& error) {
        if (!mayReconnectAfter(error))
            throw;
        reconnect(error);
    }
    return runOnce(sql, params);
}

QSqlQuery& SqlRunner::runOnce(const QString& sql, const ColumnValues& params) {
    // PostgreSQL prepares on the server, which costs a round trip; a statement without values
    // goes in one. SQLite prepares locally, so reuse pays there always.
    if (params.empty() && dialect_ == SqlDialect::Postgres) {
        direct_ = std::make_unique<QSqlQuery>(database_);
        direct_->setForwardOnly(true);
        if (!direct_->exec(sql))
            fail(direct_->lastError(), sql);
        return *direct_;
    }
    std::shared_ptr<QSqlQuery>& slot = prepared_[sql];
    if (!slot) {
        if (prepared_.size() > kPreparedLimit) {
            prepared_.clear();
            return runOnce(sql, params);
        }
        auto query = std::make_shared<QSqlQuery>(database_);
        query->setForwardOnly(true);
        if (!query->prepare(sql)) {
            const QSqlError error = query->lastError();
            prepared_.remove(sql);
            fail(error, sql);
        }
        slot = std::move(query);
    }
    QSqlQuery& query = *slot;
    for (const auto& [name, value] : params)
        query.bindValue(placeholder(name), boundValue(value));
    if (!query.exec()) {
        const QSqlError error = query.lastError();
        query.finish();
        fail(error, sql);
    }
    return query;
}

Cursor SqlRunner::select(const QString& sql, const ColumnValues& params, const TableDef* table) {
    QSqlQuery& query = run(sql, params);
    Cursor rows = readRows(query, table);
    // A statement left open keeps a read snapshot in SQLite and holds back its checkpoints.
    query.finish();
    return rows;
}

QVariant SqlRunner::scalar(const QString& sql, const ColumnValues& params) {
    QSqlQuery& query = run(sql, params);
    QVariant value;
    if (query.next() && !query.isNull(0))
        value = query.value(0);
    query.finish();
    return value;
}

int SqlRunner::execute(const QString& sql, const ColumnValues& params) {
    QSqlQuery& query = run(sql, params);
    const int changed = query.numRowsAffected();
    query.finish();
    return changed;
}

void SqlRunner::executeDirect(const QString& sql) {
    try {
        executeDirectOnce(sql);
        return;
    } catch (const DatabaseError& error) {
        if (!mayReconnectAfter(error))
            throw;
        reconnect(error);
    }
    executeDirectOnce(sql);
}

void SqlRunner::executeDirectOnce(const QString& sql) {
    QSqlQuery query(database_);
    if (!query.exec(sql))
        fail(query.lastError(), sql);
}

} // namespace diurna
