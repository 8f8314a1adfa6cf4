#include "frame/ConfigKeys.h"

#include "frame/BuildConstants.h"

#include <array>

namespace diurna {
namespace {

constexpr ConfigType T = ConfigType::Text;
constexpr ConfigType I = ConfigType::Integer;

// The brand section ("ORB") is spelled out: it is the build's brand code.
constexpr std::array kKeys{
    ConfigKey{"ID", "Name", T, ""},
    ConfigKey{"ID", "ID", T, ""},
    ConfigKey{"ID", "Email", T, ""},
    ConfigKey{"ID", "EmailTo", T, ""},
    ConfigKey{"ID", "EmailCC", T, ""},
    ConfigKey{"ID", "EmailSign", T, ""},
    ConfigKey{"ID", "VSFDir", T, ""},
    ConfigKey{"DATABASE", "dbType", I, "1"},
    ConfigKey{"DATABASE", "Admin", T, ""},
    ConfigKey{"DATABASE", "Password", T, ""},
    ConfigKey{"DATABASE", "SourceAcc", T, ""},
    ConfigKey{"DATABASE", "SourceSQL", T, ""},
    ConfigKey{"DATABASE", "ConnectionString1", T, ""},
    ConfigKey{"DATABASE", "ConnectionString2", T, ""},
    ConfigKey{"DATABASE", "ConnectionString3", T, ""},
    ConfigKey{"DATABASE", "ConnectionString4", T, ""},
    // The shared PostgreSQL server (dbType 2). The password never lives here: libpq reads it
    // from ~/.pgpass or the service file.
    ConfigKey{"DATABASE", "Host", T, ""},
    ConfigKey{"DATABASE", "Port", I, "5432"},
    ConfigKey{"DATABASE", "Database", T, "diurna"},
    ConfigKey{"DATABASE", "User", T, ""},
    // The group role that owns the tables on the server; every login role of the practice is
    // a member of it. Only `diurna-cli db init` creates or upgrades the tables.
    ConfigKey{"DATABASE", "Role", T, "diurna"},
    // This workstation's own selection row on the server: a random identifier made at first
    // use, and a digest of the machine it was made on (a configuration copied to another
    // computer gets a new identifier there).
    ConfigKey{"DATABASE", "Workstation", T, ""},
    ConfigKey{"DATABASE", "WorkstationMachine", T, ""},
    ConfigKey{"LASTDATA", "ClientUserName", T, ""},
    ConfigKey{"LASTDATA", "ClientUserId", T, ""},
    ConfigKey{"LASTDATA", "ClientUserEmail", T, ""},
    ConfigKey{"DEVICE", "DEVICETYPE", I, "2"},
    ConfigKey{"DEVICE", "COM", I, "2"},
    // How port number n becomes a device file: {n} is n, {n0} is n - 1, so the default maps
    // port 1 to the first USB serial adapter. A pattern without either names one file.
    ConfigKey{"DEVICE", "PortPattern", T, "/dev/ttyUSB{n0}"},
    ConfigKey{"ORB", "CompanyName", T, ""},
    ConfigKey{"ORB", "CompanyAddress", T, ""},
    ConfigKey{"ORB", "CompanyEmail", T, ""},
    ConfigKey{"ORB", "CompanyName2", T, ""},
    ConfigKey{"ORB", "CompanyAddress2", T, ""},
    ConfigKey{"ORB", "CompanyEmail2", T, ""},
    ConfigKey{"ORB", "SoftwareName", T, ""},
    ConfigKey{"ORB", "Software", T, ""},
    ConfigKey{"EMAIL", "Email", I, "1"},
    ConfigKey{"EMAIL", "SMTP", T, ""},
    ConfigKey{"EMAIL", "SMTPId", T, ""},
    ConfigKey{"EMAIL", "SMTPPass", T, ""},
    // How the own mailer reaches its server: the port, "starttls" (the password only after
    // STARTTLS), "tls" (TLS from the first byte) or "none" (plain, and then no password is ever
    // sent), and a CA certificate file for a server certified by the practice's own authority.
    ConfigKey{"EMAIL", "SMTPPort", I, "25"},
    ConfigKey{"EMAIL", "SMTPSecurity", T, "starttls"},
    ConfigKey{"EMAIL", "SMTPCAFile", T, ""},
    ConfigKey{"Language", "Lang", T, ""},
    ConfigKey{"IMPORT", "StartFile", T, ""},
    // What the standard report holds, one switch each (1 on, 0 off), on when missing: Rep1-Rep5
    // the patient, CV, statistics, measurement list and findings reports, Corr1-Corr4 the
    // correlation pages, Hist1-Hist16 the histograms, Graf1-Graf14 the curve pages.
    ConfigKey{"STREP", "Rep1", I, "1"},
    ConfigKey{"STREP", "Rep2", I, "1"},
    ConfigKey{"STREP", "Rep3", I, "1"},
    ConfigKey{"STREP", "Rep4", I, "1"},
    ConfigKey{"STREP", "Rep5", I, "1"},
    ConfigKey{"STREP", "Corr1", I, "1"},
    ConfigKey{"STREP", "Corr2", I, "1"},
    ConfigKey{"STREP", "Corr3", I, "1"},
    ConfigKey{"STREP", "Corr4", I, "1"},
    ConfigKey{"STREP", "Hist1", I, "1"},
    ConfigKey{"STREP", "Hist2", I, "1"},
    ConfigKey{"STREP", "Hist3", I, "1"},
    ConfigKey{"STREP", "Hist4", I, "1"},
    ConfigKey{"STREP", "Hist5", I, "1"},
    ConfigKey{"STREP", "Hist6", I, "1"},
    ConfigKey{"STREP", "Hist7", I, "1"},
    ConfigKey{"STREP", "Hist8", I, "1"},
    ConfigKey{"STREP", "Hist9", I, "1"},
    ConfigKey{"STREP", "Hist10", I, "1"},
    ConfigKey{"STREP", "Hist11", I, "1"},
    ConfigKey{"STREP", "Hist12", I, "1"},
    ConfigKey{"STREP", "Hist13", I, "1"},
    ConfigKey{"STREP", "Hist14", I, "1"},
    ConfigKey{"STREP", "Hist15", I, "1"},
    ConfigKey{"STREP", "Hist16", I, "1"},
    ConfigKey{"STREP", "Graf1", I, "1"},
    ConfigKey{"STREP", "Graf2", I, "1"},
    ConfigKey{"STREP", "Graf3", I, "1"},
    ConfigKey{"STREP", "Graf4", I, "1"},
    ConfigKey{"STREP", "Graf5", I, "1"},
    ConfigKey{"STREP", "Graf6", I, "1"},
    ConfigKey{"STREP", "Graf7", I, "1"},
    ConfigKey{"STREP", "Graf8", I, "1"},
    ConfigKey{"STREP", "Graf9", I, "1"},
    ConfigKey{"STREP", "Graf10", I, "1"},
    ConfigKey{"STREP", "Graf11", I, "1"},
    ConfigKey{"STREP", "Graf12", I, "1"},
    ConfigKey{"STREP", "Graf13", I, "1"},
    ConfigKey{"STREP", "Graf14", I, "1"},
    ConfigKey{"EXCHANGE", "Password", T, build::kDefaultExchangePassword},
    ConfigKey{"EXCHANGE", "CodePage", T, "CP1250"},
    ConfigKey{"PROGRAM", "DateTimeCommand", T, ""},
    // The guideline the interpretation of an examination follows: ESH2023 or ACCAHA2017.
    ConfigKey{"ANALYSIS", "Guideline", T, "ESH2023"},
    // Backups: the folder (empty: Backups/ in the home folder; relative names are taken from
    // the home folder), the daily backup at the first start of a day (missing: on for the
    // embedded database only) and how many archives are kept.
    ConfigKey{"BACKUP", "Folder", T, ""},
    ConfigKey{"BACKUP", "Daily", I, ""},
    ConfigKey{"BACKUP", "Keep", I, "14"},
};

} // namespace

std::span<const ConfigKey> configKeys() {
    return kKeys;
}

std::optional<ConfigKey> findConfigKey(const QString& section, const QString& key) {
    for (const ConfigKey& entry : kKeys)
        if (section.compare(QLatin1String(entry.section), Qt::CaseInsensitive) == 0 &&
            key.compare(QLatin1String(entry.key), Qt::CaseInsensitive) == 0)
            return entry;
    return std::nullopt;
}

} // namespace diurna
