// diurna-cli send against a real SMTP server on this machine: the files are saved into the
// exchange folder and the letter goes through the configured account, over TLS whenever a
// password goes with it.

#include "CliRunner.h"
#include "ExaminationFixture.h"
#include "LocalSmtpServer.h"
#include "TestHome.h"
#include "frame/Configuration.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace diurna::test {
namespace {

const QString kUser = QStringLiteral("rendelo7");
const QString kPassword = QStringLiteral("Sz1gor%u-Titok_7319");

QString s(const char* text) {
    return QString::fromUtf8(text);
}

QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void configure(const TestHome& home, const std::vector<std::array<QString, 3>>& values) {
    auto configuration = Configuration::load(home.home());
    ASSERT_TRUE(configuration) << configuration.error().toStdString();
    for (const auto& [section, key, value] : values)
        ASSERT_TRUE(configuration->write(section, key, value));
}

class SendCli : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(certificates.ok());
        auto db = TDMVesp::open(home.home(), ProgramSettings{});
        ASSERT_TRUE(db) << db.error().toStdString();
        built = buildExamination(**db);
        configure(home, {{s("ID"), s("Name"), s("Dr. Kovács Ödön")},
                         {s("ID"), s("ID"), s("17")},
                         {s("ID"), s("Email"), s("kovacs@rendelo.example")},
                         {s("ID"), s("EmailTo"), s("kozpont@korhaz.example")},
                         {s("ID"), s("EmailCC"), s("archiv@rendelo.example")},
                         {s("ID"), s("VSFDir"), exchangeFolder.path() + s("/")},
                         {s("EMAIL"), s("Email"), s("2")},
                         {s("EMAIL"), s("SMTP"), s("127.0.0.1")},
                         {s("EMAIL"), s("SMTPId"), kUser},
                         {s("EMAIL"), s("SMTPPass"), kPassword},
                         {s("EMAIL"), s("SMTPCAFile"), certificates.caFile()}});
    }
    void useServer(const LocalSmtpServer& server, const char* security) {
        ASSERT_NE(server.port(), 0) << server.error().toStdString();
        configure(home, {{s("EMAIL"), s("SMTPPort"), QString::number(server.port())},
                         {s("EMAIL"), s("SMTPSecurity"), s(security)}});
    }
    CliRun send(const TestHome& from) {
        CliRun run = runCli(
            {s("--home"), from.path(), s("send"), s("--exam"), QString::number(built.vizsAz)});
        // Whatever happened, the password is never said.
        EXPECT_FALSE(run.out.contains(kPassword)) << run.out.toStdString();
        EXPECT_FALSE(run.err.contains(kPassword)) << run.err.toStdString();
        return run;
    }
    QStringList savedFiles() const { return QDir(exchangeFolder.path()).entryList(QDir::Files); }

    ThrowAwayCertificates certificates;
    TestHome home;
    QTemporaryDir exchangeFolder;
    BuiltExamination built;
};

TEST_F(SendCli, SavesBothFilesAndDeliversOneLetterWithThemOverStartTls) {
    LocalSmtpServer server(certificates, {LocalSmtpServer::Mode::StartTls, kUser, kPassword});
    useServer(server, "starttls");
    const CliRun run = send(home);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QStringList lines = run.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3) << run.out.toStdString();
    EXPECT_EQ(lines[2], s("sent"));
    const QString exchangeFile = lines[0];
    const QString reportFile = lines[1];
    EXPECT_EQ(QFileInfo(exchangeFile).absolutePath(), exchangeFolder.path());
    EXPECT_TRUE(QFileInfo(exchangeFile).fileName().startsWith(s("(Kovács Ödön)(Szőke Árpád)(")));
    EXPECT_TRUE(exchangeFile.endsWith(s(").vsc")));
    EXPECT_TRUE(reportFile.endsWith(s(").pdf")));
    EXPECT_EQ(savedFiles().size(), 2);

    const auto mails = server.received();
    ASSERT_EQ(mails.size(), 1u);
    const ReceivedMail& mail = mails.front();
    EXPECT_TRUE(mail.tls);
    EXPECT_EQ(mail.login, kUser);
    EXPECT_EQ(mail.from, s("kovacs@rendelo.example"));
    EXPECT_EQ(mail.to, (QStringList{s("kozpont@korhaz.example"), s("archiv@rendelo.example")}));
    EXPECT_FALSE(mail.raw.contains(kPassword.toUtf8()));

    const ParsedMail parsed = parseMail(mail.raw);
    EXPECT_EQ(
        parsed.subject,
        s("ABPM examination <kozpont@korhaz.example>-Szőke Árpád-Test <%1>").arg(built.vizsNev));
    EXPECT_EQ(parsed.to, s("kozpont@korhaz.example"));
    EXPECT_EQ(parsed.cc, s("archiv@rendelo.example"));
    EXPECT_TRUE(parsed.from.contains(s("Kovács Ödön"))) << parsed.from.toStdString();
    EXPECT_EQ(parsed.body, QString::fromUtf8(readFile(home.home().filePath(s("body.txt"))))
                               .replace(s("\r\n"), s("\n")));
    ASSERT_EQ(parsed.attachments.size(), 2u);
    EXPECT_EQ(parsed.attachments[0].filename, QFileInfo(exchangeFile).fileName());
    EXPECT_EQ(parsed.attachments[0].content, readFile(exchangeFile));
    EXPECT_EQ(parsed.attachments[0].content.size(), 62272);
    EXPECT_EQ(parsed.attachments[1].filename, QFileInfo(reportFile).fileName());
    EXPECT_EQ(parsed.attachments[1].content, readFile(reportFile));
    EXPECT_TRUE(parsed.attachments[1].content.startsWith("%PDF"));
}

TEST_F(SendCli, TheSecuritySettingDecidesTlsAndWhetherTheLoginGoes) {
    {
        LocalSmtpServer server(certificates, {LocalSmtpServer::Mode::Tls, kUser, kPassword});
        useServer(server, "tls");
        const CliRun run = send(home);
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        ASSERT_EQ(server.received().size(), 1u);
        EXPECT_TRUE(server.received().front().tls);
        EXPECT_EQ(server.received().front().login, kUser);
    }
    {
        // A plain server that would take a login: none is offered to it.
        LocalSmtpServer server(certificates, {LocalSmtpServer::Mode::None, kUser, kPassword, true});
        useServer(server, "none");
        const CliRun run = send(home);
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        ASSERT_EQ(server.received().size(), 1u);
        EXPECT_FALSE(server.received().front().tls);
        EXPECT_TRUE(server.received().front().login.isEmpty());
    }
}

TEST_F(SendCli, AServerThatCannotBeTrustedOrRefusesTheLoginGetsNothing) {
    LocalSmtpServer server(certificates, {LocalSmtpServer::Mode::StartTls, kUser, kPassword});
    useServer(server, "starttls");
    // Without the practice's CA the certificate is not trusted: nothing is said to the server.
    configure(home, {{s("EMAIL"), s("SMTPCAFile"), QString()}});
    CliRun run = send(home);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains(s("certificate"), Qt::CaseInsensitive)) << run.err.toStdString();
    EXPECT_EQ(run.err.count(QLatin1Char('\n')), 1) << run.err.toStdString();

    configure(home, {{s("EMAIL"), s("SMTPCAFile"), certificates.caFile()},
                     {s("EMAIL"), s("SMTPPass"), kPassword + s("x")}});
    run = send(home);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_FALSE(run.err.contains(kPassword)) << run.err.toStdString();
    EXPECT_TRUE(server.received().empty());
}

TEST_F(SendCli, AfterAnImportFromANamedSenderTheLetterGoesBackToThatSender) {
    TestHome colleague;
    int theirs = 0;
    {
        auto db = TDMVesp::open(colleague.home(), ProgramSettings{});
        ASSERT_TRUE(db);
        ExaminationShape shape;
        shape.patientFamily = s("Nagy");
        shape.tajszam = s("987654321");
        theirs = buildExamination(**db, shape).vizsAz;
    }
    configure(colleague, {{s("ID"), s("Name"), s("Dr. Kiss Anna")},
                          {s("ID"), s("ID"), s("42")},
                          {s("ID"), s("Email"), s("anna@klinika.example")}});
    QTemporaryDir transfer;
    const QString file = transfer.filePath(s("nagy.vsc"));
    ASSERT_EQ(runCli({s("--home"), colleague.path(), s("export"), s("--exam"),
                      QString::number(theirs), s("--out"), file})
                  .exitCode,
              0);
    const CliRun imported = runCli({s("--home"), home.path(), s("import"), file});
    ASSERT_EQ(imported.exitCode, 0) << imported.err.toStdString();

    LocalSmtpServer server(certificates, {LocalSmtpServer::Mode::StartTls, kUser, kPassword});
    useServer(server, "starttls");
    const CliRun run = send(home);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    ASSERT_EQ(server.received().size(), 1u);
    EXPECT_EQ(server.received().front().to,
              (QStringList{s("anna@klinika.example"), s("archiv@rendelo.example")}));
    EXPECT_TRUE(parseMail(server.received().front().raw)
                    .subject.startsWith(s("ABPM examination <anna@klinika.example>-")));
}

TEST_F(SendCli, SaysWhatToSetAndWritesNothingWhenItCannotSend) {
    const struct {
        const char* section;
        const char* key;
        const char* value;
        const char* says;
    } cases[] = {
        {"EMAIL", "Email", "1", "[EMAIL] Email"},
        {"EMAIL", "Email", "0", "[EMAIL] Email"},
        {"ID", "EmailTo", "", "[ID] EmailTo"},
        {"ID", "VSFDir", "/no/such/folder/", "[ID] VSFDir"},
        {"EMAIL", "SMTPSecurity", "ssl", "[EMAIL] SMTPSecurity"},
        {"EMAIL", "SMTP", "", "[EMAIL] SMTP"},
        {"ID", "Email", "not an address", "not an address"},
    };
    for (const auto& c : cases) {
        TestHome other;
        configure(other, {{s("ID"), s("Name"), s("Dr. Kovács Ödön")},
                          {s("ID"), s("Email"), s("kovacs@rendelo.example")},
                          {s("ID"), s("EmailTo"), s("kozpont@korhaz.example")},
                          {s("ID"), s("VSFDir"), exchangeFolder.path() + s("/")},
                          {s("EMAIL"), s("Email"), s("2")},
                          {s("EMAIL"), s("SMTP"), s("127.0.0.1")},
                          {s(c.section), s(c.key), s(c.value)}});
        const CliRun run = send(other);
        EXPECT_EQ(run.exitCode, 1) << c.key;
        EXPECT_TRUE(run.err.contains(s(c.says))) << run.err.toStdString();
        EXPECT_EQ(run.err.count(QLatin1Char('\n')), 1) << run.err.toStdString();
    }
    EXPECT_TRUE(savedFiles().isEmpty());
    EXPECT_EQ(runCli({s("--home"), home.path(), s("send")}).exitCode, 2);
    EXPECT_EQ(runCli({s("--home"), home.path(), s("send"), s("--exam"), s("x")}).exitCode, 2);
}

} // namespace
} // namespace diurna::test
