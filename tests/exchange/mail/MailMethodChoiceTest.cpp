// The method the settings window stores: the own mailer only with an account it can use.

#include "exchange/mail/MailMethodChoice.h"

#include <gtest/gtest.h>

using namespace diurna;

TEST(MailMethodChoice, TheOwnMailerNeedsACompleteAccount) {
    const struct {
        int chosen;
        SmtpFields fields;
        int stored;
    } cases[] = {
        {kDesktopMailClient, {}, kDesktopMailClient},
        {kComposeWindow, {}, kComposeWindow},
        {kOwnMailer, {"mail.example", "anna", "pw", "starttls"}, kOwnMailer},
        {kOwnMailer, {"mail.example", "anna", "pw", "tls"}, kOwnMailer},
        // No password is ever sent without TLS, so none is asked for.
        {kOwnMailer, {"mail.example", "anna", "", "none"}, kOwnMailer},
        {kOwnMailer, {"mail.example", "anna", "", "starttls"}, kDesktopMailClient},
        {kOwnMailer, {"  ", "anna", "pw", "tls"}, kDesktopMailClient},
        {kOwnMailer, {"mail.example", "", "pw", "tls"}, kDesktopMailClient},
        {7, {"mail.example", "anna", "pw", "tls"}, kDesktopMailClient},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chosen);
        EXPECT_EQ(storedMailMethod(c.chosen, c.fields), c.stored);
    }
}
