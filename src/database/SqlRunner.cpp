#include "database/SqlRunner.h"

#include "database/DatabaseError.h"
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
    if (value.metaType().id() == QMetaType::QDateTime) {
        const QDateTime moment = value.toDateTime();
        return moment.isValid() ? QVariant(toDayCount(moment)) : QVariant();
    }
    if (value.metaType().id() == QMetaType::QDate) {
        const QDate day = value.toDate();
        return day.isValid() ? QVariant(toDayCount(day)) : QVariant();
    }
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

QSqlQuery& SqlRunner::run(const QString& sql, const ColumnValues& params) {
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
            return run(sql, params);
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
    QSqlQuery query(database_);
    if (!query.exec(sql))
        fail(query.lastError(), sql);
}

} // namespace diurna
