/*
 * Brings a database to the catalogue's layout. ensureSchema installs everything into a database
 * that has no tables; otherwise it refuses a foreign or newer database and then upgrades an older
 * one. existingTables and storedVersion are the probes both paths rely on, and the SchemaVersion
 * rows record each layout written.
 */
#include "database/SchemaInstaller.h"

#include "database/DatabaseError.h"
#include "database/SchemaCatalogue.h"
#include "database/SchemaDdl.h"

namespace diurna {

QStringList SchemaInstaller::existingTables() {
    // Names are lower-cased below because PostgreSQL folds the unquoted identifiers to lower case,
    // while SQLite keeps their spelling. The 'sqlite%' filter leaves out SQLite's internal tables.
    const QString sql =
        sql_.dialect() == SqlDialect::Sqlite
            ? QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT "
                             "LIKE 'sqlite%'")
            : QStringLiteral("SELECT tablename FROM pg_tables WHERE schemaname = current_schema()");
    QStringList names;
    for (const Row& row : sql_.select(sql))
        names << row.valueAt(0).toString().toLower();
    return names;
}

int SchemaInstaller::storedVersion() {
    // MAX over no rows is NULL, which toInt turns into 0, and checkCompatible reports that as a
    // missing layout version.
    return sql_.scalar(QStringLiteral("SELECT MAX(Version) FROM SchemaVersion")).toInt();
}

void SchemaInstaller::ensureSchema() {
    if (existingTables().isEmpty()) {
        install();
    } else {
        // The check comes first so that a foreign or newer database throws before upgrade alters
        // any table.
        checkCompatible();
        upgrade();
    }
}

void SchemaInstaller::upgrade() {
    // The largest stored version decides, so once the version 2 row is inserted, this returns at
    // once on every later open.
    if (storedVersion() >= 2)
        return;
    // Layout 2: each print-queue row names the workstation that queued it; rows queued before
    // belong to the embedded database's one workstation.
    for (const char* name : {"VSHGprnTemp", "VSKGprntemp", "VSVGprntemp"}) {
        const TableDef& table = tableDef(QString::fromLatin1(name));
        for (const ColumnDef& column : table.columns) {
            if (QLatin1String(column.name) == QLatin1String("Munkahely"))
                sql_.executeDirect(addColumnStatement(table, column, sql_.dialect()));
        }
    }
    sql_.execute(QStringLiteral("INSERT INTO SchemaVersion (Version) VALUES (:v)"),
                 {{QStringLiteral("v"), 2}});
}

void SchemaInstaller::checkCompatible() {
    const QStringList tables = existingTables();
    if (tables.isEmpty())
        return;
    if (!tables.contains(QStringLiteral("schemaversion")))
        throw DatabaseError(
            QStringLiteral("it holds tables of another program, not a Diurna database"));
    const int version = storedVersion();
    if (version > kSchemaVersion)
        throw DatabaseError(
            QStringLiteral("it was written by a newer version of Diurna (layout %1; "
                           "this version knows layout %2)")
                .arg(version)
                .arg(kSchemaVersion));
    // Later layouts add their migration steps here, from `version` up to kSchemaVersion.
    if (version < 1)
        throw DatabaseError(QStringLiteral("its layout version is missing"));
}

void SchemaInstaller::install() {
    for (const QString& statement : schemaStatements(sql_.dialect()))
        sql_.executeDirect(statement);
    insertShippedRows();
}

void SchemaInstaller::insertShippedRows() {
    // The values match the catalogue's Temp defaults: an empty workstation key, -1 for both
    // selections, 'D' and the default language file.
    sql_.execute(QStringLiteral("INSERT INTO Temp (Munkahely, VizsOrvAz, BetegAz, MuszTipus, "
                                "Last_Language_Drv) VALUES (:w, -1, -1, 'D', :l)"),
                 {{QStringLiteral("w"), QStringLiteral("")},
                  {QStringLiteral("l"), QString::fromLatin1(kDefaultLanguageFile)}});
    const std::pair<const char*, const char*> languages[] = {
        {"English", "Eng.msg"}, {"Magyar", "Hun.msg"}, {"Čeština", "Cze.msg"}};
    for (const auto& [name, file] : languages) {
        sql_.execute(QStringLiteral("INSERT INTO lang (Language, Language_file) VALUES (:n, :f)"),
                     {{QStringLiteral("n"), QString::fromUtf8(name)},
                      {QStringLiteral("f"), QString::fromLatin1(file)}});
    }
    // A new database records the current layout, so upgrade never runs on it.
    sql_.execute(QStringLiteral("INSERT INTO SchemaVersion (Version) VALUES (:v)"),
                 {{QStringLiteral("v"), kSchemaVersion}});
}

} // namespace diurna
