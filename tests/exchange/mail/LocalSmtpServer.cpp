/*
 * Test helpers for real mail traffic. openssl makes a throwaway certificate authority and a server
 * certificate in a temporary folder. A Python SMTP script is started as a child process with those
 * certificate paths and reports its port by printing a READY line. It stores each accepted message
 * as a numbered .json/.eml pair in the server's own temporary folder, which received() reads back
 * in number order. parseMail hands raw bytes to a second Python script so messages are decoded
 * independently of the program's own code. Both scripts live under the compile-time
 * DIURNA_MAIL_TEST_DIR.
 */
#include "LocalSmtpServer.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

namespace diurna::test {
namespace {

constexpr int kProcessMs = 30000;
const QString kPython = QStringLiteral("/usr/bin/python3");

// Output is merged into one channel, so a failure's warning shows everything openssl printed. A
// timeout and a non-zero exit both count as failure.
bool runOpenssl(const QString& dir, const QStringList& arguments) {
    QProcess openssl;
    openssl.setWorkingDirectory(dir);
    openssl.setProcessChannelMode(QProcess::MergedChannels);
    openssl.start(QStringLiteral("openssl"), arguments);
    if (!openssl.waitForFinished(kProcessMs) || openssl.exitCode() != 0) {
        qWarning("openssl %s: %s", qPrintable(arguments.join(QLatin1Char(' '))),
                 openssl.readAll().constData());
        return false;
    }
    return true;
}

QStringList words(const char* text) {
    // Splits on single spaces only, so no argument given this way can itself contain a space.
    return QString::fromLatin1(text).split(QLatin1Char(' '));
}

QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

QString mailTestScript(const char* name) {
    return QStringLiteral(DIURNA_MAIL_TEST_DIR "/") + QLatin1String(name);
}

ThrowAwayCertificates::ThrowAwayCertificates() {
    const QString dir = dir_.path();
    QFile extensions(dir_.filePath(QStringLiteral("server.ext")));
    // If the extension file cannot be written, ok_ stays false and no openssl step runs.
    if (!extensions.open(QIODevice::WriteOnly))
        return;
    extensions.write("subjectAltName=DNS:localhost,IP:127.0.0.1\n"
                     "basicConstraints=CA:FALSE\n"
                     "extendedKeyUsage=serverAuth\n");
    extensions.close();
    ok_ = runOpenssl(dir, words("req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 "
                                "-nodes -keyout ca.key -out ca.pem -days 2 "
                                "-subj /CN=Diurna-test-practice-CA")) &&
          runOpenssl(dir, words("req -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes "
                                "-keyout server.key -out server.csr -subj /CN=localhost")) &&
          runOpenssl(dir, words("x509 -req -in server.csr -CA ca.pem -CAkey ca.key "
                                "-CAcreateserial -out server.pem -days 2 -extfile server.ext"));
}

LocalSmtpServer::LocalSmtpServer(const ThrowAwayCertificates& certificates, const Options& options)
    : process_(std::make_unique<QProcess>()) {
    QStringList arguments{mailTestScript("local_smtp_server.py"),
                          QStringLiteral("--dir"),
                          dir_.path(),
                          QStringLiteral("--mode"),
                          options.mode == Mode::StartTls ? QStringLiteral("starttls")
                          : options.mode == Mode::Tls    ? QStringLiteral("tls")
                                                         : QStringLiteral("none"),
                          QStringLiteral("--cert"),
                          certificates.certFile(),
                          QStringLiteral("--key"),
                          certificates.keyFile()};
    // Login arguments are added only for a non-empty user; an empty password is still passed along
    // with a user.
    if (!options.user.isEmpty())
        arguments << QStringLiteral("--user") << options.user << QStringLiteral("--password")
                  << options.password;
    if (options.optionalLogin)
        arguments << QStringLiteral("--optional-auth");
    // Its complaints about clients it refused are expected; they stay in its folder.
    process_->setStandardErrorFile(dir_.filePath(QStringLiteral("server.log")));
    process_->start(kPython, arguments);
    // The server says where it listens once it does.
    const QDeadlineTimer deadline(kProcessMs);
    while (process_->waitForReadyRead(int(deadline.remainingTime()))) {
        while (process_->canReadLine()) {
            const QByteArray line = process_->readLine().trimmed();
            if (line.startsWith("READY ")) {
                // Takes the text after "READY " as the port. On a timeout port_ stays 0, which
                // callers read as "did not start".
                port_ = line.mid(6).toInt();
                return;
            }
        }
    }
    error_ = QStringLiteral("the SMTP server did not start: ") + process_->errorString() +
             QLatin1Char(' ') +
             QString::fromUtf8(readFile(dir_.filePath(QStringLiteral("server.log"))));
}

LocalSmtpServer::~LocalSmtpServer() {
    // The server's standard input is closed first, then it gets up to kProcessMs to exit before it
    // is killed and waited for again.
    process_->closeWriteChannel();
    if (!process_->waitForFinished(kProcessMs)) {
        process_->kill();
        process_->waitForFinished(kProcessMs);
    }
}

std::vector<ReceivedMail> LocalSmtpServer::received() const {
    std::vector<ReceivedMail> mails;
    // Counting starts at 1 and stops at the first number with no .json file, so a gap ends the
    // list. A missing .eml gives an empty raw message.
    for (int n = 1;; ++n) {
        const QString base = dir_.filePath(QString::number(n));
        if (!QFile::exists(base + QStringLiteral(".json")))
            break;
        const QJsonObject info =
            QJsonDocument::fromJson(readFile(base + QStringLiteral(".json"))).object();
        ReceivedMail mail;
        mail.raw = readFile(base + QStringLiteral(".eml"));
        mail.from = info.value(QStringLiteral("from")).toString();
        for (const QJsonValue& to : info.value(QStringLiteral("to")).toArray())
            mail.to << to.toString();
        mail.login = info.value(QStringLiteral("login")).toString();
        mail.tls = info.value(QStringLiteral("tls")).toBool();
        mails.push_back(mail);
    }
    return mails;
}

ParsedMail parseMail(const QByteArray& raw) {
    // The message goes through a temporary file because the script takes a path. If that file
    // cannot be written, an all-empty ParsedMail is returned.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("mail.eml"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write(raw);
    file.close();
    QProcess python;
    python.start(kPython, {mailTestScript("read_mail.py"), path});
    python.waitForFinished(kProcessMs);
    // Output that is not a JSON object, including a script that failed or timed out, leaves every
    // field empty.
    const QJsonObject json = QJsonDocument::fromJson(python.readAllStandardOutput()).object();
    ParsedMail parsed;
    parsed.subject = json.value(QStringLiteral("subject")).toString();
    parsed.from = json.value(QStringLiteral("from")).toString();
    parsed.to = json.value(QStringLiteral("to")).toString();
    parsed.cc = json.value(QStringLiteral("cc")).toString();
    parsed.body = json.value(QStringLiteral("body")).toString();
    for (const QJsonValue& header : json.value(QStringLiteral("headers")).toArray())
        parsed.headers << header.toString();
    for (const QJsonValue& value : json.value(QStringLiteral("attachments")).toArray()) {
        const QJsonObject a = value.toObject();
        parsed.attachments.push_back(
            {a.value(QStringLiteral("filename")).toString(),
             a.value(QStringLiteral("type")).toString(),
             QByteArray::fromBase64(a.value(QStringLiteral("content")).toString().toLatin1())});
    }
    return parsed;
}

} // namespace diurna::test
