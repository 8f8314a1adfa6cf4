/*
 * Reads the tables of another database of this program through Qt SQL in read-only mode. open()
 * checks the file header, then uses a temporary connection to compare each table's columns with
 * the list from legacyTables(). It drops that connection before returning, so the thread that
 * reads later opens its own on first use through sql(). rows() and rowsWhere() both go through
 * select(), which puts each row's rowid first and orders the rows by it. Database errors from any
 * query come back out as LegacySourceError, prefixed with the file path.
 */
#include "exchange/legacy/SqliteSource.h"

#include "database/ConnectionHandle.h"
#include "database/DatabaseError.h"
#include "database/SqlRunner.h"
#include "exchange/legacy/LegacyTables.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlField>
#include <QSqlRecord>

namespace diurna {
namespace {

// The row number a message shows: the row's own place in its table.
const QString kRowNumber = QStringLiteral("diurna_row_");

} // namespace

bool looksLikeSqlite(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // The comparison covers the first 16 bytes, including the header's closing NUL; a shorter file
    // reads fewer bytes and never matches.
    return file.read(16) == QByteArray("SQLite format 3\0", 16);
}

SqliteSource::SqliteSource(QString path) : path_(std::move(path)) {}

SqliteSource::~SqliteSource() {
    // This drops the runner before the connection whose database it was built on.
    sql_.reset();
}

Expected<std::unique_ptr<SqliteSource>> SqliteSource::open(const QString& path,
                                                           const TextLookup& texts) {
    const QFileInfo info(path);
    // Every refusal uses message 1265 with the path and the reason.
    const auto refuse = [&](const QString& why) {
        return Failure{texts(1265, "%1 is not a database of this program: %2").arg(path, why)};
    };
    if (!info.isFile())
        return refuse(QStringLiteral("there is no such file"));
    if (!info.isReadable())
        return refuse(QStringLiteral("it cannot be read"));
    if (!looksLikeSqlite(path))
        return refuse(QStringLiteral("it is not an SQLite database"));
    // The constructor is private, so make_unique cannot reach it and plain new is used.
    std::unique_ptr<SqliteSource> source(new SqliteSource(info.absoluteFilePath()));
    try {
        // This opens the connection on the calling thread and may throw LegacySourceError when the
        // file cannot be opened read-only.
        SqlRunner& sql = source->sql();
        for (const LegacyTable& table : legacyTables()) {
            // For a table that does not exist, record() has no fields, so checkLegacyLayout sees
            // an empty column list.
            const QSqlRecord record = sql.database().record(QString::fromLatin1(table.name));
            QStringList columns;
            for (int i = 0; i < record.count(); ++i)
                columns << record.fieldName(i);
            // The first table whose layout does not match ends the check with its error.
            const Outcome layout = checkLegacyLayout(table, columns);
            if (!layout)
                return refuse(layout.error());
        }
    } catch (const DatabaseError& error) {
        return refuse(error.engineText());
    } catch (const LegacySourceError& error) {
        return refuse(error.message());
    }
    // The connection belongs to this thread; the reader opens its own.
    source->sql_.reset();
    source->connection_.reset();
    return source;
}

SqlRunner& SqliteSource::sql() {
    if (!sql_) {
        // Each opening makes a fresh QSQLITE connection; the read-only option means the file is
        // never written.
        connection_ = std::make_unique<ConnectionHandle>(QStringLiteral("QSQLITE"));
        QSqlDatabase& database = connection_->database();
        database.setDatabaseName(path_);
        database.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (!database.open())
            throw LegacySourceError(
                QStringLiteral("%1: %2").arg(path_, database.lastError().text().trimmed()));
        sql_ = std::make_unique<SqlRunner>(database, SqlDialect::Sqlite);
    }
    return *sql_;
}

std::vector<SourceRow> SqliteSource::select(const char* table, const QString& where,
                                            const ColumnValues& params) {
    // Table and column names come from the program's own list, never from the file.
    const QString statement = QStringLiteral("SELECT rowid AS %1, * FROM %2%3 ORDER BY rowid")
                                  .arg(kRowNumber, QLatin1String(table), where);
    std::vector<SourceRow> result;
    try {
        // For table "notes" with the clause " WHERE id = :k", the query is SELECT rowid AS
        // diurna_row_, * FROM notes WHERE id = :k ORDER BY rowid.
        const Cursor found = sql().select(statement, params);
        result.reserve(static_cast<size_t>(found.count()));
        for (const Row& row : found) {
            QStringList names;
            QVariantList values;
            // The loop starts at 1 to leave out the rowid added at position 0, so each row carries
            // only the table's own columns.
            for (int i = 1; i < row.columnCount(); ++i) {
                names << row.columnName(i);
                values << row.valueAt(i);
            }
            // The rowid becomes the row number shown in messages.
            result.push_back(
                {row.valueAt(0).toInt(), Row::queryRow(std::move(names), std::move(values))});
        }
    } catch (const DatabaseError& error) {
        throw LegacySourceError(QStringLiteral("%1: %2").arg(path_, error.engineText()));
    }
    return result;
}

int SqliteSource::count(const char* table) {
    try {
        return sql()
            .scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table)))
            .toInt();
    } catch (const DatabaseError& error) {
        throw LegacySourceError(QStringLiteral("%1: %2").arg(path_, error.engineText()));
    }
}

std::vector<SourceRow> SqliteSource::rows(const char* table) {
    return select(table, QString(), {});
}

std::vector<SourceRow> SqliteSource::rowsWhere(const char* table, const char* column, int key) {
    // The column name goes into the statement text, and the key is bound as :k.
    return select(table, QStringLiteral(" WHERE %1 = :k").arg(QLatin1String(column)),
                  {{QStringLiteral("k"), key}});
}

} // namespace diurna
