// diurna-cli encrypt, decrypt, export and import on home folders of their own.

#include "CliRunner.h"
#include "ExaminationFixture.h"
#include "PdfProbe.h"
#include "TestHome.h"
#include "exchange/FileCipher.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace diurna::test {
namespace {

QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

QByteArray enciphered(QByteArray bytes, const QString& password) {
    encipherBytes(password, {reinterpret_cast<uint8_t*>(bytes.data()), size_t(bytes.size())});
    return bytes;
}

class ExchangeCli : public testing::Test {
  protected:
    CliRun cli(const TestHome& home, QStringList args) {
        args.prepend(home.path());
        args.prepend(QStringLiteral("--home"));
        CliRun run = runCli(args);
        runs_.push_back(run);
        return run;
    }
    QString file(const char* name) const { return files_.filePath(QString::fromLatin1(name)); }
    BuiltExamination examinationIn(const TestHome& home) {
        auto db = TDMVesp::open(home.home(), ProgramSettings{});
        if (!db) {
            ADD_FAILURE() << db.error().toStdString();
            return {};
        }
        return buildExamination(**db);
    }

    TestHome sender, receiver;
    std::vector<CliRun> runs_;

  private:
    QTemporaryDir files_;
};

TEST_F(ExchangeCli, EncryptAndDecryptInPlaceWithTheConfiguredPassword) {
    const QByteArray plain("Kiss Anna, 1956-10-23: 142/91 mmHg");
    const QString path = file("notes.vsc");
    writeFile(path, plain);
    const CliRun encrypt = cli(sender, {QStringLiteral("encrypt"), path});
    EXPECT_EQ(encrypt.exitCode, 0) << encrypt.err.toStdString();
    EXPECT_EQ(encrypt.out, QString());
    EXPECT_EQ(readFile(path), enciphered(plain, QStringLiteral("quarvelik")));
    EXPECT_EQ(cli(sender, {QStringLiteral("decrypt"), path}).exitCode, 0);
    EXPECT_EQ(readFile(path), plain);

    ASSERT_EQ(
        cli(sender, {QStringLiteral("config"), QStringLiteral("set"), QStringLiteral("EXCHANGE"),
                     QStringLiteral("Password"), QStringLiteral("Titkos-Jelszo-42")})
            .exitCode,
        0);
    EXPECT_EQ(cli(sender, {QStringLiteral("encrypt"), path}).exitCode, 0);
    EXPECT_EQ(readFile(path), enciphered(plain, QStringLiteral("Titkos-Jelszo-42")));

    const QString missing = file("missing.vsc");
    const CliRun onMissing = cli(sender, {QStringLiteral("decrypt"), missing});
    EXPECT_EQ(onMissing.exitCode, 1);
    EXPECT_EQ(onMissing.err.count(QLatin1Char('\n')), 1) << onMissing.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(missing));

    for (const QStringList& wrong :
         {QStringList{QStringLiteral("encrypt")},
          QStringList{QStringLiteral("encrypt"), path, path},
          QStringList{QStringLiteral("decrypt"), QStringLiteral("--plain")}})
        EXPECT_EQ(cli(sender, wrong).exitCode, 2) << wrong.join(u' ').toStdString();

    for (const CliRun& run : runs_)
        EXPECT_FALSE((run.out + run.err).contains(QStringLiteral("Titkos"))) << "never shown";
}

TEST_F(ExchangeCli, AnExaminationTravelsFromOneHomeToAnother) {
    const BuiltExamination built = examinationIn(sender);
    ASSERT_EQ(cli(sender, {QStringLiteral("config"), QStringLiteral("set"), QStringLiteral("ID"),
                           QStringLiteral("Name"), QStringLiteral("Kiss Éva")})
                  .exitCode,
              0);
    const QString vizsAz = QString::number(built.vizsAz);
    const QString sent = file("Szoke Arpad.vsc");
    const CliRun exported = cli(sender, {QStringLiteral("export"), QStringLiteral("--exam"), vizsAz,
                                         QStringLiteral("--out"), sent});
    ASSERT_EQ(exported.exitCode, 0) << exported.err.toStdString();
    EXPECT_EQ(exported.out, sent + QLatin1Char('\n'));
    EXPECT_EQ(QFileInfo(sent).size(), 62272);
    const QString plain = file("plain.vsf");
    ASSERT_EQ(cli(sender, {QStringLiteral("export"), QStringLiteral("--exam"), vizsAz,
                           QStringLiteral("--out"), plain, QStringLiteral("--plain")})
                  .exitCode,
              0);
    EXPECT_EQ(readFile(sent), enciphered(readFile(plain), QStringLiteral("quarvelik")));

    const QByteArray before = readFile(sent);
    const CliRun imported = cli(receiver, {QStringLiteral("import"), sent});
    ASSERT_EQ(imported.exitCode, 0) << imported.err.toStdString();
    EXPECT_EQ(imported.out, QStringLiteral("%1\n").arg(built.vizsNev));
    EXPECT_EQ(readFile(sent), before) << "the command keeps its input";
    const CliRun lastSender =
        cli(receiver, {QStringLiteral("config"), QStringLiteral("get"), QStringLiteral("LASTDATA"),
                       QStringLiteral("ClientUserName")});
    EXPECT_EQ(lastSender.out, QStringLiteral("Kiss Éva\n"));
    auto db = TDMVesp::open(receiver.home(), ProgramSettings{});
    ASSERT_TRUE(db);
    EXPECT_EQ((*db)->count(u"MerErtek"), 6);
    EXPECT_EQ((*db)->selection().betegAz, (*db)->select(u"Beteg").rows().front().key());
}

TEST_F(ExchangeCli, FailuresAreOneLineAndBadUsageIsTwo) {
    const BuiltExamination built = examinationIn(sender);
    const auto failsWith = [this](const QStringList& args, const char* says) {
        const CliRun run = cli(sender, args);
        EXPECT_EQ(run.exitCode, 1) << args.join(u' ').toStdString();
        EXPECT_EQ(run.err.count(QLatin1Char('\n')), 1) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(QString::fromUtf8(says))) << run.err.toStdString();
    };
    failsWith({QStringLiteral("export"), QStringLiteral("--exam"),
               QString::number(built.vizsAz + 9), QStringLiteral("--out"), file("none.vsc")},
              "There is no examination");
    EXPECT_FALSE(QFileInfo::exists(file("none.vsc")));
    writeFile(file("short.vsc"), QByteArray(100, 'x'));
    failsWith({QStringLiteral("import"), file("short.vsc")}, "100 bytes instead of 62272");
    writeFile(file("noise.vsf"), QByteArray(62272, 'x'));
    failsWith({QStringLiteral("import"), file("noise.vsf")}, "Nothing was imported");

    for (const QStringList& wrong : {
             QStringList{QStringLiteral("export"), QStringLiteral("--exam"), QStringLiteral("7")},
             QStringList{QStringLiteral("export"), QStringLiteral("--exam"), QStringLiteral("x"),
                         QStringLiteral("--out"), file("x.vsc")},
             QStringList{QStringLiteral("export"), QStringLiteral("--out"), file("x.vsc")},
             QStringList{QStringLiteral("import")},
             QStringList{QStringLiteral("import"), file("a.vsc"), file("b.vsc")},
         })
        EXPECT_EQ(cli(sender, wrong).exitCode, 2) << wrong.join(u' ').toStdString();
}

// The standard report as Save writes it, and the full report, each one PDF file.
TEST_F(ExchangeCli, ReportWritesTheStandardOrTheFullReport) {
    const BuiltExamination built = examinationIn(sender);
    const QString exam = QString::number(built.vizsAz);
    CliRun run = cli(sender, {QStringLiteral("report"), QStringLiteral("--exam"), exam,
                              QStringLiteral("--pdf"), file("standard.pdf")});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out.trimmed(), file("standard.pdf"));
    const int standardPages = PdfProbe::pageCount(file("standard.pdf"));
    EXPECT_GT(standardPages, 1);
    EXPECT_TRUE(PdfProbe::text(file("standard.pdf"), 1).contains(QStringLiteral("Patient report")));

    run = cli(sender,
              {QStringLiteral("report"), QStringLiteral("--exam"), exam, QStringLiteral("--pdf"),
               file("full.pdf"), QStringLiteral("--kind"), QStringLiteral("full")});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // 48 curve pages, 4 correlation pages and more.
    EXPECT_GT(PdfProbe::pageCount(file("full.pdf")), 52);

    run =
        cli(sender, {QStringLiteral("report"), QStringLiteral("--exam"),
                     QString::number(built.vizsAz + 9), QStringLiteral("--pdf"), file("none.pdf")});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_FALSE(QFileInfo::exists(file("none.pdf")));
    for (const QStringList& wrong :
         {QStringList{QStringLiteral("report"), QStringLiteral("--exam"), exam},
          QStringList{QStringLiteral("report"), QStringLiteral("--exam"), exam,
                      QStringLiteral("--pdf"), file("x.pdf"), QStringLiteral("--kind"),
                      QStringLiteral("short")}})
        EXPECT_EQ(cli(sender, wrong).exitCode, 2) << wrong.join(u' ').toStdString();
}

} // namespace
} // namespace diurna::test
