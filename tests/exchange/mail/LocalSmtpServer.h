#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>
#include <vector>

namespace diurna::test {

// A practice's own certificate authority and a server certificate it signed for 127.0.0.1 and
// localhost, made with openssl for one test and thrown away after it.
class ThrowAwayCertificates {
  public:
    ThrowAwayCertificates();
    bool ok() const { return ok_; }
    QString caFile() const { return dir_.filePath(QStringLiteral("ca.pem")); }
    QString certFile() const { return dir_.filePath(QStringLiteral("server.pem")); }
    QString keyFile() const { return dir_.filePath(QStringLiteral("server.key")); }

  private:
    QTemporaryDir dir_;
    bool ok_ = false;
};

// One letter the server took: the message as it arrived and what the session said.
struct ReceivedMail {
    QByteArray raw;
    QString from;
    QStringList to;
    QString login; // empty: no login
    bool tls = false;
};

// The letter as Python's own e-mail parser reads it (a decoder independent of ours).
struct ParsedMail {
    QString subject, from, to, cc, body;
    QStringList headers; // lower-case names
    struct Attachment {
        QString filename, type;
        QByteArray content;
    };
    std::vector<Attachment> attachments;
};

// A real SMTP server on 127.0.0.1 (aiosmtpd under /usr/bin/python3) for one test.
class LocalSmtpServer {
  public:
    enum class Mode { StartTls, Tls, None };
    struct Options {
        Mode mode = Mode::StartTls;
        QString user, password; // empty user: no login asked for
        bool optionalLogin = false;
    };

    LocalSmtpServer(const ThrowAwayCertificates& certificates, const Options& options);
    ~LocalSmtpServer();
    LocalSmtpServer(const LocalSmtpServer&) = delete;
    LocalSmtpServer& operator=(const LocalSmtpServer&) = delete;

    // 0 when the server did not start (see error()).
    int port() const { return port_; }
    QString error() const { return error_; }

    // Every letter taken so far, in order.
    std::vector<ReceivedMail> received() const;

  private:
    QTemporaryDir dir_;
    std::unique_ptr<QProcess> process_;
    int port_ = 0;
    QString error_;
};

ParsedMail parseMail(const QByteArray& raw);

// Where the tests keep their helper scripts.
QString mailTestScript(const char* name);

} // namespace diurna::test
