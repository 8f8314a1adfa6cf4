/*
 * Decides from the account fields whether the own mailer may be stored as the chosen mail method.
 */
#include "exchange/mail/MailMethodChoice.h"

namespace diurna {

bool smtpFieldsComplete(const SmtpFields& fields) {
    // Security is compared after trimming and ignoring case, so " None " counts as none, and only
    // then may the password be empty.
    const bool passwordNeeded =
        fields.security.trimmed().compare(QLatin1String("none"), Qt::CaseInsensitive) != 0;
    return !fields.server.trimmed().isEmpty() && !fields.user.trimmed().isEmpty() &&
           (!passwordNeeded || !fields.password.isEmpty());
}

int storedMailMethod(int chosen, const SmtpFields& fields) {
    if (chosen == kOwnMailer)
        return smtpFieldsComplete(fields) ? kOwnMailer : kDesktopMailClient;
    // Any value outside the three methods, such as 7, is stored as kDesktopMailClient.
    return chosen == kComposeWindow ? kComposeWindow : kDesktopMailClient;
}

} // namespace diurna
