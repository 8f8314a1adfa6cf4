#include "exchange/mail/SmtpAccount.h"

namespace diurna {

Expected<SmtpAccount> smtpAccountFrom(const ProgramSettings::Email& email,
                                      const TextLookup& texts) {
    SmtpAccount account;
    account.server = email.smtp.trimmed();
    account.port = email.smtpPort;
    account.caFile = email.smtpCaFile;
    account.user = email.smtpId;
    account.password = email.smtpPass;
    const QString security = email.smtpSecurity.trimmed().toLower();
    if (security.isEmpty() || security == QLatin1String("starttls"))
        account.security = SmtpSecurity::StartTls;
    else if (security == QLatin1String("tls"))
        account.security = SmtpSecurity::Tls;
    else if (security == QLatin1String("none"))
        account.security = SmtpSecurity::None;
    else
        return Failure{texts(1213, "[EMAIL] SMTPSecurity is \"%1\": set it to starttls, tls or "
                                   "none.")
                           .arg(email.smtpSecurity)};
    if (account.port < 1 || account.port > 65535)
        return Failure{texts(1214, "[EMAIL] SMTPPort is %1: set it to a port number from 1 to "
                                   "65535.")
                           .arg(email.smtpPort)};
    if (account.server.isEmpty())
        return Failure{texts(1215, "No SMTP server is set: set [EMAIL] SMTP.")};
    return account;
}

} // namespace diurna
