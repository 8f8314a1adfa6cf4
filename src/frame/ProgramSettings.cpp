#include "frame/ProgramSettings.h"

#include "frame/BuildConstants.h"

namespace diurna {

QString withTrailingSlash(const QString& directory) {
    return directory.endsWith(QLatin1Char('/')) ? directory : directory + QLatin1Char('/');
}

bool isUnsetDirectory(const QString& directory) {
    return directory.isEmpty() || directory == QLatin1String("/");
}

bool identityIncomplete(const ProgramSettings::Identity& identity) {
    // The signature picture is optional. An empty exchange folder is "/" after loading; it is
    // as missing as an empty field, or the window would accept less than the start asks for.
    return identity.name.isEmpty() || identity.id.isEmpty() || identity.email.isEmpty() ||
           identity.emailTo.isEmpty() || identity.emailCC.isEmpty() ||
           isUnsetDirectory(identity.vsfDir);
}

ProgramSettings loadProgramSettings(const Configuration& c) {
    const QString brand = QString::fromLatin1(build::kBrandCode);
    auto text = [&](const char* section, const char* key) {
        return c.text(QLatin1String(section), QLatin1String(key));
    };
    auto number = [&](const char* section, const char* key) {
        return c.integer(QLatin1String(section), QLatin1String(key));
    };
    auto brandText = [&](const char* key) { return c.text(brand, QLatin1String(key)); };

    ProgramSettings s;
    s.identity = {text("ID", "Name"),
                  text("ID", "ID"),
                  text("ID", "Email"),
                  text("ID", "EmailTo"),
                  text("ID", "EmailCC"),
                  text("ID", "EmailSign"),
                  withTrailingSlash(text("ID", "VSFDir"))};
    s.database.dbType = number("DATABASE", "dbType");
    s.database.host = text("DATABASE", "Host");
    s.database.port = number("DATABASE", "Port");
    s.database.name = text("DATABASE", "Database");
    s.database.user = text("DATABASE", "User");
    s.database.role = text("DATABASE", "Role");
    s.lastData = {text("LASTDATA", "ClientUserName"), text("LASTDATA", "ClientUserId"),
                  text("LASTDATA", "ClientUserEmail")};
    s.device.deviceType = number("DEVICE", "DEVICETYPE");
    s.device.portPattern = text("DEVICE", "PortPattern");
    s.brand = {brandText("CompanyName"),  brandText("CompanyAddress"),  brandText("CompanyEmail"),
               brandText("CompanyName2"), brandText("CompanyAddress2"), brandText("CompanyEmail2"),
               brandText("SoftwareName"), brandText("Software")};
    s.email = {number("EMAIL", "Email"),    text("EMAIL", "SMTP"),
               text("EMAIL", "SMTPId"),     text("EMAIL", "SMTPPass"),
               number("EMAIL", "SMTPPort"), text("EMAIL", "SMTPSecurity"),
               text("EMAIL", "SMTPCAFile")};
    s.exchange = {text("EXCHANGE", "Password"), text("EXCHANGE", "CodePage")};
    s.analysis.guideline = text("ANALYSIS", "Guideline");
    s.language = text("Language", "Lang");
    s.dateTimeCommand = text("PROGRAM", "DateTimeCommand");
    s.brandCode = brand;
    s.brandIndex = brandIndexFor(brand);
    return s;
}

Settings::Settings(Configuration configuration)
    : configuration_(std::move(configuration)), values_(loadProgramSettings(configuration_)) {}

Outcome Settings::write(const QString& section, const QString& key, const QString& value) {
    auto written = configuration_.write(section, key, value);
    values_ = loadProgramSettings(configuration_);
    return written;
}

Outcome Settings::write(const QString& section, const ConfigValues& values) {
    auto written = configuration_.write(section, values);
    values_ = loadProgramSettings(configuration_);
    return written;
}

Outcome Settings::write(const QString& section, const QString& key, int value) {
    return write(section, key, QString::number(value));
}

} // namespace diurna
