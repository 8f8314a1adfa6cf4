/*
 * Sets up the clinical schema on a shared PostgreSQL server so that a group role owns it.
 * installServerSchema first normalises the configured role name and checks that the role exists
 * and that the login belongs to it. It then takes a transaction-scoped advisory lock and hands the
 * catalogue tables to the group. After switching to the group role with SET LOCAL ROLE, it lets
 * SchemaInstaller create or check the schema, then grants rights. Every step runs in the caller's
 * transaction, so after a throw the caller decides whether to commit or roll back.
 */
#include "database/ServerSchema.h"

#include "database/DatabaseError.h"
#include "database/SchemaCatalogue.h"
#include "database/SchemaInstaller.h"

#include <QRegularExpression>

namespace diurna {
namespace {

// Serialises schema work of several administrators on one server.
constexpr const char* kSchemaLockStatement = "SELECT pg_advisory_xact_lock(4410968)";

// Existence is tested before membership, so the message names which of the two is missing; each
// message carries the SQL statement that supplies it.
void requireGroupRole(SqlRunner& sql, const QString& role) {
    const ColumnValues name = {{QStringLiteral("r"), role}};
    if (sql.scalar(QStringLiteral("SELECT COUNT(*) FROM pg_roles WHERE rolname = :r"), name)
            .toInt() == 0)
        throw DatabaseError(QStringLiteral("the group role %1 does not exist on the server; its "
                                           "administrator creates it first: CREATE ROLE %1 "
                                           "NOLOGIN")
                                .arg(role));
    if (!sql.scalar(QStringLiteral("SELECT pg_has_role(current_user, :r, 'MEMBER')"), name)
             .toBool()) {
        const QString user = sql.scalar(QStringLiteral("SELECT current_user")).toString();
        throw DatabaseError(
            QStringLiteral("the login role %1 is not a member of the group role %2: GRANT %2 TO %1")
                .arg(user, role));
    }
}

// Tables of ours that another role owns (a database an older version set up from the first
// workstation that started) go to the group.
void handOverTables(SqlRunner& sql, const QString& role) {
    const Cursor owned = sql.select(QStringLiteral("SELECT tablename, tableowner FROM pg_tables "
                                                   "WHERE schemaname = current_schema()"));
    // Only names the catalogue knows are touched, because findTable gives null for others. A table
    // the role already owns is skipped, so a repeated run issues no ALTER.
    for (const Row& row : owned) {
        const TableDef* table = findTable(row.valueAt(0).toString());
        if (table && row.valueAt(1).toString() != role)
            sql.executeDirect(
                QStringLiteral("ALTER TABLE %1 OWNER TO %2").arg(table->qName(), role));
    }
}

void grantRights(SqlRunner& sql, const QString& role) {
    for (const TableDef& table : clinicalTables()) {
        sql.executeDirect(QStringLiteral("GRANT SELECT, INSERT, UPDATE, DELETE ON %1 TO %2")
                              .arg(table.qName(), role));
        // Only counter keys have a server sequence, which members need rights on to draw new key
        // values; other tables get table rights alone.
        if (table.keyColumn().type != ColumnType::Counter)
            continue;
        // The counter's sequence, as the server names and quotes it.
        const QString sequence = sql.scalar(QStringLiteral("SELECT pg_get_serial_sequence(:t, :c)"),
                                            {{QStringLiteral("t"), table.qName().toLower()},
                                             {QStringLiteral("c"), table.keyName().toLower()}})
                                     .toString();
        if (!sequence.isEmpty())
            sql.executeDirect(QStringLiteral("GRANT USAGE, SELECT, UPDATE ON SEQUENCE %1 TO %2")
                                  .arg(sequence, role));
    }
}

} // namespace

QString groupRoleIdentifier(const QString& configured) {
    // One letter or underscore plus up to 62 more gives at most 63 characters. For example, "
    // Praxis " trims and lowers to "praxis" and passes, while "my-role" fails on the hyphen. The
    // result is spliced unquoted into the ALTER, GRANT and SET ROLE statements.
    static const QRegularExpression plain(QStringLiteral("^[a-z_][a-z0-9_]{0,62}$"));
    const QString name = configured.trimmed().toLower();
    if (!plain.match(name).hasMatch())
        throw DatabaseError(QStringLiteral("[DATABASE] Role \"%1\" is not a plain role name "
                                           "(letters, digits and _ only)")
                                .arg(configured));
    return name;
}

void installServerSchema(SqlRunner& sql, const QString& configuredRole) {
    const QString role = groupRoleIdentifier(configuredRole);
    requireGroupRole(sql, role);
    sql.executeDirect(QString::fromLatin1(kSchemaLockStatement));
    handOverTables(sql, role);
    // Everything created from here on belongs to the group, not to the administrator's login.
    sql.executeDirect(QStringLiteral("SET LOCAL ROLE %1").arg(role));
    SchemaInstaller(sql).ensureSchema();
    // Grants come after ensureSchema, so the tables it has just created are included.
    grantRights(sql, role);
}

} // namespace diurna
