#pragma once

#include "frame/Configuration.h"

#include <QString>

namespace diurna {

// The settings loaded at start-up that every part of the program reads.
struct ProgramSettings {
    struct Identity {
        QString name, id, email, emailTo, emailCC, emailSign;
        QString vsfDir; // always ends with "/" ("/" alone stands for "not set")
    } identity;
    struct Database {
        int dbType = 1; // 1 embedded SQLite, 2 PostgreSQL
        QString host, name, user;
        int port = 5432;
        QString role = QStringLiteral("diurna"); // the group role that owns the tables
    } database;
    struct LastData {
        QString clientUserName, clientUserId, clientUserEmail;
    } lastData;
    struct Device {
        int deviceType = 2; // 1 VS1, 2 VS2, 3 VS3
        QString portPattern;
    } device;
    struct Brand {
        QString companyName, companyAddress, companyEmail;
        QString companyName2, companyAddress2, companyEmail2;
        QString softwareName, software;
    } brand;
    struct Email {
        int method = 1; // 0 system mail client, 1 Outlook-like client, 2 own SMTP mailer
        QString smtp, smtpId, smtpPass;
        int smtpPort = 25;
        QString smtpSecurity; // "starttls", "tls" or "none"
        QString smtpCaFile;   // empty: the system's certificate authorities
    } email;
    struct Exchange {
        QString password;
        QString codePage;
    } exchange;
    struct Analysis {
        QString guideline = QStringLiteral("ESH2023"); // ESH2023 or ACCAHA2017
    } analysis;
    QString language; // [Language] Lang, e.g. "Eng.msg"
    QString dateTimeCommand;
    QString brandCode;
    int brandIndex = 0;
};

// Reads every start-up key (COM, StartFile and the report switches are read where used).
ProgramSettings loadProgramSettings(const Configuration& configuration);

// "/" appended unless already there; an empty directory becomes "/".
QString withTrailingSlash(const QString& directory);
// True for "" and the bare "/" that an empty VSFDir turns into.
bool isUnsetDirectory(const QString& directory);

// The identity is incomplete, so the identity window must be shown at first use.
bool identityIncomplete(const ProgramSettings::Identity& identity);

// The configuration and its in-memory settings, changed together by the writers.
class Settings {
  public:
    explicit Settings(Configuration configuration);

    const ProgramSettings& values() const { return values_; }
    Configuration& configuration() { return configuration_; }
    const Configuration& configuration() const { return configuration_; }

    Outcome write(const QString& section, const QString& key, const QString& value);
    Outcome write(const QString& section, const QString& key, int value);
    Outcome write(const QString& section, const ConfigValues& values);

  private:
    Configuration configuration_;
    ProgramSettings values_;
};

} // namespace diurna
