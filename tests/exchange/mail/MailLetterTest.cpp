// The letter that carries an examination: recipient rule, subject, attachments, the address
// lists, the commands handed to the desktop's mail clients and the message the own mailer sends.

#include "LocalSmtpServer.h"
#include "exchange/mail/AddressList.h"
#include "exchange/mail/DesktopMailCommand.h"
#include "exchange/mail/MimeMessage.h"
#include "exchange/mail/OutgoingMail.h"
#include "exchange/mail/PreparedLetter.h"
#include "exchange/mail/SmtpAccount.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace diurna::test {
namespace {

QString s(const char* text) {
    return QString::fromUtf8(text);
}

// No last sender is set here, so the letter goes to the identity's emailTo until a test sets
// lastData.
ProgramSettings sender() {
    ProgramSettings settings;
    settings.identity.name = s("Dr. Kovács Ödön");
    settings.identity.email = s("kovacs@rendelo.example");
    settings.identity.emailTo = s("kozpont@korhaz.example");
    settings.identity.emailCC = s("archiv@rendelo.example");
    return settings;
}

// letterRecipient answers the last sender's address only when both their address and name are
// known; otherwise it uses emailTo.
TEST(PreparedLetter, GoesBackToTheLastSenderWhenOneIsKnown) {
    ProgramSettings settings = sender();
    EXPECT_EQ(letterRecipient(settings), s("kozpont@korhaz.example"));
    // An address alone, without the sender's name, is not a sender to answer.
    settings.lastData.clientUserEmail = s("anna@klinika.example");
    EXPECT_EQ(letterRecipient(settings), s("kozpont@korhaz.example"));
    settings.lastData.clientUserName = s("Kiss Anna");
    EXPECT_EQ(letterRecipient(settings), s("anna@klinika.example"));
}

TEST(PreparedLetter, SubjectCopyAttachmentsAndBodyInTheirOrder) {
    const PreparedLetter letter =
        prepareLetter(sender(), s("ABPM vizsgálat"),
                      {s("SZŐKE Árpád %1"), 3, s("/x/a.vsc"), QString(), s("Tisztelt Kolléga!")});
    // The subject is the prefix, the recipient in angle brackets, the patient text and "Test <n>",
    // joined with "-". The "%1" survives literally, so the patient text is never treated as a
    // format argument.
    EXPECT_EQ(letter.subject, s("ABPM vizsgálat <kozpont@korhaz.example>-SZŐKE Árpád %1-Test <3>"));
    EXPECT_EQ(letter.senderName, s("Dr. Kovács Ödön"));
    EXPECT_EQ(letter.senderAddress, s("kovacs@rendelo.example"));
    EXPECT_EQ(letter.cc, s("archiv@rendelo.example"));
    // A file whose name is empty (a report that could not be written) is not attached.
    EXPECT_EQ(letter.attachments, QStringList{s("/x/a.vsc")});
    EXPECT_EQ(letter.body, s("Tisztelt Kolléga!"));
}

// Both functions split at commas and semicolons and trim each piece. joinedAddresses keeps empty
// pieces, so " a@x ,, b@y" gives "a@x;;b@y". deliveryAddresses drops them, so the same field
// delivers to 2.
TEST(AddressList, CopyRecipientsAreSplitAtEverySeparatorAndJoinedWithSemicolons) {
    const struct {
        const char* field;
        const char* joined;
        int delivered;
    } cases[] = {
        {"a@x, b@y;", "a@x;b@y;", 2}, // the trailing separator leaves an empty last address
        {"a@x", "a@x", 1},
        {"", "", 0},
        {" a@x ,, b@y", "a@x;;b@y", 2},
        {"a@x;b@y,c@z", "a@x;b@y;c@z", 3},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(joinedAddresses(s(c.field)), s(c.joined)) << c.field;
        EXPECT_EQ(deliveryAddresses(s(c.field)).size(), c.delivered) << c.field;
    }
}

TEST(AddressList, OnlyPlainAddressesCanBeHandedOn) {
    // Rejected cases include an option prefix, an embedded CR/LF header, spaces, commas, angle
    // brackets, a quote, a second "@" and non-ASCII. Any of these could be read as more than a
    // single address.
    for (const char* good : {"anna@klinika.example", "a.b+c@x.example"})
        EXPECT_TRUE(isUsableAddress(s(good))) << good;
    // An option for a mail client, a second recipient or header, a display name.
    for (const char* bad :
         {"", "anna", "@x", "a@", "a@b@c", "--attach=/etc/passwd@x", "a@x\r\nBcc: b@y", "a@x b@y",
          "Anna <a@x>", "a@x,b@y", "o'neil@x", "ö@x.example"})
        EXPECT_FALSE(isUsableAddress(s(bad))) << bad;
}

TEST(DesktopMailCommand, XdgEmailGetsSubjectCopiesAttachmentsAndRecipientAsArguments) {
    PreparedLetter letter =
        prepareLetter(sender(), s("ABPM examination"),
                      {s("Szőke Árpád"), 2, s("/d/e.vsc"), s("/d/r.pdf"), s("body")});
    // The copy field is replaced to show that each address gets its own --cc and the trailing
    // separator adds no empty one.
    letter.cc = s("a@x, b@y;");
    const MailCommand command = xdgEmailCommand(letter, false);
    EXPECT_EQ(command.program, s("xdg-email"));
    // Order matters: --utf8, the subject, every --cc, every --attach, then the recipient last as
    // the only bare argument. Only the true flag adds --body.
    EXPECT_EQ(command.arguments,
              (QStringList{s("--utf8"), s("--subject"), letter.subject, s("--cc"), s("a@x"),
                           s("--cc"), s("b@y"), s("--attach"), s("/d/e.vsc"), s("--attach"),
                           s("/d/r.pdf"), s("kozpont@korhaz.example")}));
    EXPECT_TRUE(xdgEmailCommand(letter, true).arguments.contains(s("--body")));
}

TEST(DesktopMailCommand, AClientsOwnComposeCommandComesFirstAndNoValueEndsItsList) {
    PreparedLetter letter;
    letter.to = s("a@x");
    letter.cc = s("b@y;c@z;");
    letter.subject = s("O'Neil, 'quoted'");
    letter.body = s("it's");
    letter.attachments = {s("/d/(Kovács)(Szőke, Árpád)(2025-01-02 10-00-00).vsc")};
    // A fake ProgramLookup that returns /usr/bin/<name> for listed programs and an empty string
    // otherwise, so no real PATH is searched.
    auto installed = [](std::initializer_list<const char*> names) -> ProgramLookup {
        QStringList list;
        for (const char* name : names)
            list << s(name);
        return [list](const QString& name) {
            return list.contains(name) ? QStringLiteral("/usr/bin/") + name : QString();
        };
    };
    // Thunderbird is chosen over xdg-email when both are present. Its -compose takes all fields as
    // one comma-separated argument.
    const auto thunderbird = composeCommand(letter, installed({"xdg-email", "thunderbird"}));
    ASSERT_TRUE(thunderbird);
    EXPECT_EQ(thunderbird->program, s("/usr/bin/thunderbird"));
    ASSERT_EQ(thunderbird->arguments.size(), 2);
    EXPECT_EQ(thunderbird->arguments[0], s("-compose"));
    const QString fields = thunderbird->arguments[1];
    // Apostrophes in values become ’ so that straight quotes only delimit values, and the copy
    // list loses its trailing ";" and is joined with ",".
    EXPECT_TRUE(fields.startsWith(s("to='a@x',cc='b@y,c@z',subject='O’Neil, ’quoted’'")))
        << fields.toStdString();
    EXPECT_TRUE(fields.contains(
        s("attachment='file:///d/%28Kov%C3%A1cs%29%28Sz%C5%91ke%2C%20%C3%81rp%C3%A1d%29")))
        << fields.toStdString();
    // Ten quotes means to, cc, subject, body and attachment each sit in one pair, so no value let
    // a quote through.
    EXPECT_EQ(fields.count(QLatin1Char('\'')), 10); // five values, each in its own quotes

    const auto evolution = composeCommand(letter, installed({"evolution", "kmail"}));
    ASSERT_TRUE(evolution);
    // Evolution is chosen over KMail and gets a mailto URL whose addresses are percent-encoded,
    // "@" as %40 and "," as %2C.
    EXPECT_TRUE(evolution->arguments.front().startsWith(s("mailto:a%40x?cc=b%40y%2Cc%40z&")));
    const auto kmail = composeCommand(letter, installed({"kmail"}));
    ASSERT_TRUE(kmail);
    EXPECT_EQ(kmail->arguments.back(), s("a@x"));
    const auto xdg = composeCommand(letter, installed({"xdg-email"}));
    ASSERT_TRUE(xdg);
    EXPECT_EQ(xdg->program, s("/usr/bin/xdg-email"));
    // With no known client installed, not even xdg-email, there is no command at all.
    EXPECT_FALSE(composeCommand(letter, installed({})));
}

TEST(DesktopMailCommand, XdgEmailFailuresBecomeTheMailMessages) {
    // Exit codes map to message numbers: 0 to 0, 2 to 304, 5 to 305, and 1, 3, 4 and the unlisted
    // -1 all to 307.
    const std::pair<int, int> cases[] = {{0, 0},   {1, 307}, {2, 304}, {3, 307},
                                         {4, 307}, {5, 305}, {-1, 307}};
    for (const auto& [exitCode, message] : cases)
        EXPECT_EQ(xdgEmailFailureMessage(exitCode), message) << exitCode;
}

TEST(SmtpAccount, SecurityAndPortComeFromTheSettingsAndWrongOnesSayWhatToSet) {
    ProgramSettings::Email email;
    email.smtp = s("mail.example");
    email.smtpId = s("rendelo");
    email.smtpPass = s("titok");
    const struct {
        const char* security;
        int port;
        std::optional<SmtpSecurity> expected;
    } cases[] = {{"", 25, SmtpSecurity::StartTls}, {"starttls", 587, SmtpSecurity::StartTls},
                 {"TLS", 465, SmtpSecurity::Tls},  {"none", 25, SmtpSecurity::None},
                 {"ssl", 25, std::nullopt},        {"starttls", 0, std::nullopt},
                 {"starttls", 70000, std::nullopt}};
    for (const auto& c : cases) {
        email.smtpSecurity = s(c.security);
        email.smtpPort = c.port;
        const auto account = smtpAccountFrom(email, englishTexts());
        ASSERT_EQ(account.hasValue(), c.expected.has_value()) << c.security << " " << c.port;
        if (!account) {
            // Every refusal names the [EMAIL] SMTP settings, so the message says which setting to
            // correct.
            EXPECT_TRUE(account.error().contains(s("[EMAIL] SMTP")))
                << account.error().toStdString();
            continue;
        }
        EXPECT_EQ(account->security, *c.expected);
        EXPECT_EQ(account->port, c.port);
        // No login ever goes over a plain connection.
        EXPECT_EQ(account->sendsLogin(), *c.expected != SmtpSecurity::None);
    }
}

TEST(MimeMessage, ReadsBackWithAnotherParserAndNoTextAddsAHeader) {
    QTemporaryDir dir;
    const QString path = dir.filePath(s("(Kovács)(Szőke Árpád)(2025-03-30 02-30-00).vsc"));
    QByteArray bytes(62272, '\0');
    for (int i = 0; i < bytes.size(); ++i)
        bytes[i] = char(i * 7 + 3);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();

    PreparedLetter letter = prepareLetter(sender(), s("ABPM vizsgálat"),
                                          {s("Szőke\r\nBcc: spy@evil.example"), 4, path, QString(),
                                           s("Tisztelt Kolléga!\nÜdvözlettel")});
    letter.cc = s("archiv@rendelo.example; masik@rendelo.example");
    const auto mail = outgoingMail(letter, englishTexts());
    ASSERT_TRUE(mail) << mail.error().toStdString();
    // Envelope recipients are the To address followed by each copy address split from the ";
    // "-separated field.
    EXPECT_EQ(mail->envelope.recipients,
              (QStringList{s("kozpont@korhaz.example"), s("archiv@rendelo.example"),
                           s("masik@rendelo.example")}));
    const auto raw =
        composeMimeMessage(mail->message, QDateTime::currentDateTime(), englishTexts());
    ASSERT_TRUE(raw) << raw.error().toStdString();
    // Every line must stay within 998 bytes, the line limit of RFC 5322, including the base64
    // lines of the 62272-byte attachment.
    for (const QByteArray& line : raw->split('\n'))
        EXPECT_LE(line.size(), 998);

    // Decoding with Python's parser rather than the program's own checks the message against an
    // independent reader.
    const ParsedMail parsed = parseMail(*raw);
    EXPECT_EQ(parsed.subject,
              s("ABPM vizsgálat <kozpont@korhaz.example>-SzőkeBcc: spy@evil.example-Test <4>"));
    EXPECT_FALSE(parsed.headers.contains(s("bcc")));
    EXPECT_EQ(parsed.from, s("\"Dr. Kovács Ödön\" <kovacs@rendelo.example>"));
    EXPECT_EQ(parsed.to, s("kozpont@korhaz.example"));
    EXPECT_EQ(parsed.cc, s("archiv@rendelo.example, masik@rendelo.example"));
    EXPECT_EQ(parsed.body, s("Tisztelt Kolléga!\nÜdvözlettel"));
    ASSERT_EQ(parsed.attachments.size(), 1u);
    EXPECT_EQ(parsed.attachments[0].filename, s("(Kovács)(Szőke Árpád)(2025-03-30 02-30-00).vsc"));
    EXPECT_EQ(parsed.attachments[0].type, s("application/octet-stream"));
    EXPECT_EQ(parsed.attachments[0].content, bytes);
}

TEST(OutgoingMail, AnUnusableAddressStopsTheLetterAndIsNamed) {
    PreparedLetter letter = prepareLetter(sender(), s("ABPM"), {s("P"), 1, {}, {}, {}});
    // One bad copy address stops the whole letter, and the error quotes that address. An empty To
    // is refused as well.
    letter.cc = s("ok@x.example; -oProxyCommand=x@y");
    const auto mail = outgoingMail(letter, englishTexts());
    ASSERT_FALSE(mail);
    EXPECT_TRUE(mail.error().contains(s("-oProxyCommand=x@y")));
    letter = prepareLetter(sender(), s("ABPM"), {s("P"), 1, {}, {}, {}});
    letter.to.clear();
    EXPECT_FALSE(outgoingMail(letter, englishTexts()));
}

} // namespace
} // namespace diurna::test
