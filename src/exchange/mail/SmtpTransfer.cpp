#include "exchange/mail/SmtpTransfer.h"

#include <QUrl>
#include <algorithm>
#include <cstring>
#include <curl/curl.h>
#include <memory>
#include <mutex>

namespace diurna {
namespace {

constexpr long kConnectSeconds = 30;
constexpr long kServerReplySeconds = 120;

struct EasyDeleter {
    void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
struct ListDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
using Easy = std::unique_ptr<CURL, EasyDeleter>;
using List = std::unique_ptr<curl_slist, ListDeleter>;

void initialiseCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// What the read callback works on: the message, handed out piece by piece once the server is
// ready for it.
struct Upload {
    const QByteArray* message = nullptr;
    qsizetype sent = 0;
    bool announced = false;
    bool declined = false;
    const SmtpTransferHooks* hooks = nullptr;
};

bool cancelled(const SmtpTransferHooks& hooks) {
    return hooks.cancel && hooks.cancel->load();
}

size_t readMessage(char* buffer, size_t size, size_t count, void* data) {
    auto* upload = static_cast<Upload*>(data);
    if (!upload->announced) {
        // The first call comes when the server has answered DATA: sender and recipients are
        // accepted and the connection is up.
        upload->announced = true;
        if (upload->hooks->connected && !upload->hooks->connected()) {
            upload->declined = true;
            return CURL_READFUNC_ABORT;
        }
    }
    if (cancelled(*upload->hooks))
        return CURL_READFUNC_ABORT;
    const qsizetype left = upload->message->size() - upload->sent;
    const qsizetype n = std::min<qsizetype>(left, qsizetype(size * count));
    std::memcpy(buffer, upload->message->constData() + upload->sent, size_t(n));
    upload->sent += n;
    return size_t(n);
}

int progress(void* data, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return cancelled(*static_cast<const SmtpTransferHooks*>(data)) ? 1 : 0;
}

QByteArray angleAddress(const QString& address) {
    return '<' + address.toUtf8() + '>';
}

} // namespace

Outcome transferMail(const SmtpAccount& account, const MailEnvelope& envelope,
                     const QByteArray& message, const SmtpTransferHooks& hooks,
                     const TextLookup& texts) {
    initialiseCurlOnce();
    QUrl url;
    url.setScheme(account.security == SmtpSecurity::Tls ? QStringLiteral("smtps")
                                                        : QStringLiteral("smtp"));
    url.setHost(account.server, QUrl::StrictMode);
    url.setPort(account.port);
    if (!url.isValid() || url.host().isEmpty())
        return Failure{
            texts(1216, "The SMTP server name \"%1\" is not valid.").arg(account.server)};

    Easy easy(curl_easy_init());
    if (!easy)
        return Failure{texts(1217, "The e-mail could not be sent: %1").arg(QStringLiteral("curl"))};
    CURL* curl = easy.get();
    char errorText[CURL_ERROR_SIZE] = {};
    const QByteArray urlText = url.toEncoded();
    const QByteArray from = angleAddress(envelope.from);
    List recipients;
    for (const QString& recipient : envelope.recipients)
        recipients.reset(curl_slist_append(recipients.release(), angleAddress(recipient)));
    Upload upload{&message, 0, false, false, &hooks};

    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_URL, urlText.constData());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, kConnectSeconds);
    curl_easy_setopt(curl, CURLOPT_SERVER_RESPONSE_TIMEOUT, kServerReplySeconds);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    const QByteArray caFile = account.caFile.toLocal8Bit();
    if (!caFile.isEmpty())
        curl_easy_setopt(curl, CURLOPT_CAINFO, caFile.constData());
    switch (account.security) {
    case SmtpSecurity::StartTls:
    case SmtpSecurity::Tls:
        curl_easy_setopt(curl, CURLOPT_USE_SSL, long(CURLUSESSL_ALL));
        break;
    case SmtpSecurity::None:
        curl_easy_setopt(curl, CURLOPT_USE_SSL, long(CURLUSESSL_NONE));
        break;
    }
    // Never over a plain connection: there the login is left out altogether.
    QByteArray user, password;
    if (account.sendsLogin()) {
        user = account.user.toUtf8();
        password = account.password.toUtf8();
        curl_easy_setopt(curl, CURLOPT_USERNAME, user.constData());
        curl_easy_setopt(curl, CURLOPT_PASSWORD, password.constData());
    }
    curl_easy_setopt(curl, CURLOPT_MAIL_FROM, from.constData());
    curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, recipients.get());
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, curl_off_t(message.size()));
    curl_easy_setopt(curl, CURLOPT_READFUNCTION, readMessage);
    curl_easy_setopt(curl, CURLOPT_READDATA, &upload);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, progress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &hooks);

    const CURLcode result = curl_easy_perform(curl);
    password.fill('\0');
    // The handle says QUIT and closes the connection as it goes.
    easy.reset();
    if (result == CURLE_OK)
        return succeeded();
    if (upload.declined || cancelled(hooks))
        return Failure{texts(1218, "The e-mail was not sent.")};
    const QString why = errorText[0] ? QString::fromLocal8Bit(errorText)
                                     : QString::fromLatin1(curl_easy_strerror(result));
    return Failure{texts(1217, "The e-mail could not be sent: %1").arg(why)};
}

} // namespace diurna
