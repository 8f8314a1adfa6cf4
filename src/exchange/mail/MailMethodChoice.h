#pragma once

#include <QString>

namespace diurna {

// [EMAIL] Email: how a letter leaves the program.
enum MailMethod { kDesktopMailClient = 0, kComposeWindow = 1, kOwnMailer = 2 };

// The own mailer's account as the settings window's e-mail page holds it.
struct SmtpFields {
    QString server, user, password;
    QString security; // "starttls", "tls" or "none"
};

// The own mailer can be chosen: a server and a user name, and a password unless the security is
// "none" (then no password is ever sent).
bool smtpFieldsComplete(const SmtpFields& fields);
// The method the settings window stores for the user's choice: the own mailer only with a
// complete account, otherwise the desktop mail client.
int storedMailMethod(int chosen, const SmtpFields& fields);

} // namespace diurna
