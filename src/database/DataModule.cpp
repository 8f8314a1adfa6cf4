#include "database/DataModule.h"

#include "database/DatabaseConnector.h"
#include "database/DatabaseError.h"
#include "database/SchemaCatalogue.h"
#include "database/SchemaInstaller.h"
#include "database/TableStatements.h"
#include "database/TransactionScope.h"
#include "frame/Configuration.h"
#include "frame/WorkstationIdentity.h"

namespace diurna {
namespace {

// SQLSTATE of a statement the login role has no right to.
constexpr const char* kInsufficientPrivilege = "42501";

QString failureReason(const DatabaseLocation& location, const ProgramSettings& settings,
                      const DatabaseError& error) {
    if (location.dialect == SqlDialect::Sqlite)
        return sqliteFailureReason(error.nativeCode(), error.engineText());
    if (error.nativeCode() == QLatin1String(kInsufficientPrivilege))
        return QStringLiteral("%1 (the tables must belong to the group role %2, as \"diurna-cli "
                              "db init\" sets them up, and the login role must be a member of "
                              "it)")
            .arg(error.engineText(), settings.database.role);
    return error.engineText();
}

// On a shared server each workstation keeps its own selection row under its own identifier;
// the embedded database belongs to one home folder and has the one row.
Expected<QString> workstationKey(const DatabaseLocation& location, const HomeFolder& home,
                                 const OpenOptions& options) {
    if (location.dialect == SqlDialect::Sqlite)
        return QString(QStringLiteral(""));
    auto configuration = Configuration::load(home);
    if (!configuration)
        return Failure{configuration.error()};
    return workstationIdentifier(*configuration, options.machineIdFile);
}

} // namespace

TDMVesp::TDMVesp(ConnectionHandle connection, DatabaseLocation location, QString workstation)
    : connection_(std::move(connection)), location_(std::move(location)),
      workstation_(std::move(workstation)),
      sql_(std::make_unique<SqlRunner>(connection_.database(), location_.dialect)),
      transactions_(std::make_unique<TransactionControl>(*sql_)) {}

TDMVesp::~TDMVesp() {
    transactions_->rollback();
    transactions_.reset();
    sql_.reset();
}

Expected<std::unique_ptr<TDMVesp>> TDMVesp::open(const HomeFolder& home,
                                                 const ProgramSettings& settings) {
    return open(home, settings, OpenOptions{});
}

Expected<std::unique_ptr<TDMVesp>>
TDMVesp::open(const HomeFolder& home, const ProgramSettings& settings, const OpenOptions& options) {
    auto location = DatabaseLocation::from(home, settings);
    if (!location)
        return Failure{location.error()};
    auto workstation = workstationKey(*location, home, options);
    if (!workstation)
        return Failure{workstation.error()};
    auto connection = connectDatabase(*location, options);
    if (!connection)
        return Failure{connection.error()};
    std::unique_ptr<TDMVesp> module(
        new TDMVesp(std::move(*connection), *location, std::move(*workstation)));
    try {
        module->prepare(settings.language);
    } catch (const DatabaseError& error) {
        return Failure{openFailureText(*location, failureReason(*location, settings, error))};
    }
    return module;
}

void TDMVesp::prepare(const QString& language) {
    if (dialect() == SqlDialect::Sqlite) {
        // A file that is not ours is refused before the journal mode is touched: switching to WAL
        // writes the file header.
        SchemaInstaller(*sql_).checkCompatible();
        // Readers never wait for the writer; a committed transaction survives a power cut.
        sql_->executeDirect(QStringLiteral("PRAGMA journal_mode=WAL"));
        sql_->executeDirect(QStringLiteral("PRAGMA synchronous=FULL"));
    }
    // Also proves at start that this program may write: a database another program holds
    // locked fails here rather than in the middle of the first action.
    TransactionScope scope(*transactions_);
    // The embedded database is this home folder's own and is made on first use; the tables on a
    // shared server belong to the practice's group role and only `diurna-cli db init` makes them.
    if (dialect() == SqlDialect::Sqlite)
        SchemaInstaller(*sql_).ensureSchema();
    else
        SchemaInstaller(*sql_).requireSchema();
    ensureSelectionRow();
    // The configured language always wins, an empty one included: that starts in English.
    sql_->execute(QStringLiteral("UPDATE Temp SET Last_Language_Drv = :l WHERE Munkahely = :w"),
                  {{QStringLiteral("l"), language}, {QStringLiteral("w"), workstation_}});
    scope.commit();
}

void TDMVesp::ensureSelectionRow() {
    const int rows = sql_->scalar(QStringLiteral("SELECT COUNT(*) FROM Temp WHERE Munkahely = :w"),
                                  {{QStringLiteral("w"), workstation_}})
                         .toInt();
    if (rows == 0) {
        sql_->execute(QStringLiteral("INSERT INTO Temp (Munkahely) VALUES (:w)"),
                      {{QStringLiteral("w"), workstation_}});
    }
}

QSqlDatabase& TDMVesp::connection() {
    return connection_.database();
}

CurrentSelection TDMVesp::selection() const {
    const Cursor rows = sql_->select(
        QStringLiteral("SELECT VizsOrvAz, BetegAz, MuszTipus, Last_Language_Drv FROM Temp "
                       "WHERE Munkahely = :w"),
        {{QStringLiteral("w"), workstation_}});
    CurrentSelection selection;
    if (rows.isEmpty())
        return selection;
    const Row& row = rows.rows().front();
    selection.vizsOrvAz = row.isNull(u"VizsOrvAz") ? -1 : row.integer(u"VizsOrvAz");
    selection.betegAz = row.isNull(u"BetegAz") ? -1 : row.integer(u"BetegAz");
    // The device letter is the first character of the stored text.
    const QString letter = row.text(u"MuszTipus").left(1);
    selection.muszTipus = letter.isEmpty() ? QStringLiteral("D") : letter;
    selection.lastLanguageDrv = row.text(u"Last_Language_Drv");
    return selection;
}

void TDMVesp::postSelection(const CurrentSelection& selection) {
    TransactionScope scope(*transactions_);
    const CurrentSelection before = this->selection();
    ensureSelectionRow();
    sql_->execute(QStringLiteral("UPDATE Temp SET VizsOrvAz = :o, BetegAz = :b, MuszTipus = :m, "
                                 "Last_Language_Drv = :l WHERE Munkahely = :w"),
                  {{QStringLiteral("o"), selection.vizsOrvAz},
                   {QStringLiteral("b"), selection.betegAz},
                   {QStringLiteral("m"), selection.muszTipus},
                   {QStringLiteral("l"), selection.lastLanguageDrv},
                   {QStringLiteral("w"), workstation_}});
    if (before.vizsOrvAz != selection.vizsOrvAz)
        transactions_->afterCommit([this] { emit events_.physicianChanged(); });
    if (before.betegAz != selection.betegAz)
        transactions_->afterCommit([this] { emit events_.patientChanged(); });
    scope.commit();
}

std::optional<PersonName> TDMVesp::physicianName(int vizsOrvAz) const {
    const Cursor rows = sql_->select(
        QStringLiteral("SELECT VezetekNev, KeresztNev FROM VizsOrv WHERE VizsOrvAz = :k"),
        {{QStringLiteral("k"), vizsOrvAz}});
    if (rows.isEmpty())
        return std::nullopt;
    const Row& row = rows.rows().front();
    return PersonName{row.text(u"VezetekNev"), row.text(u"KeresztNev")};
}

std::optional<PersonName> TDMVesp::patientName(int betegAz) const {
    const Cursor rows =
        sql_->select(QStringLiteral("SELECT VezetekNev, KeresztNev FROM Beteg WHERE BetegAz = :k"),
                     {{QStringLiteral("k"), betegAz}});
    if (rows.isEmpty())
        return std::nullopt;
    const Row& row = rows.rows().front();
    return PersonName{row.text(u"VezetekNev"), row.text(u"KeresztNev")};
}

} // namespace diurna
