#pragma once

#include "exchange/ExchangeTexts.h"
#include "frame/Expected.h"
#include "frame/ProgramSettings.h"

#include <QString>

namespace diurna {

enum class SmtpSecurity {
    StartTls, // plain connection raised to TLS with STARTTLS before anything else is said
    Tls,      // TLS from the first byte (SMTPS)
    None,     // no TLS at all; then no user name or password is ever sent
};

// The server the own mailer sends through: [EMAIL] SMTP, SMTPPort, SMTPSecurity, SMTPCAFile,
// SMTPId and SMTPPass. The server's certificate is always verified, against the CA file when one
// is named, else against the system's authorities.
struct SmtpAccount {
    QString server;
    int port = 25;
    SmtpSecurity security = SmtpSecurity::StartTls;
    QString caFile;
    QString user;
    QString password;

    // A user name and password are sent only over TLS.
    bool sendsLogin() const { return security != SmtpSecurity::None && !user.isEmpty(); }
};

// The configured account; fails on an unknown security word or a port outside 1-65535, naming
// the setting to correct.
Expected<SmtpAccount> smtpAccountFrom(const ProgramSettings::Email& email, const TextLookup& texts);

} // namespace diurna
