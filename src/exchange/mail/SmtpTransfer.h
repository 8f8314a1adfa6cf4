#pragma once

#include "exchange/ExchangeTexts.h"
#include "exchange/mail/SmtpAccount.h"
#include "frame/Expected.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>

namespace diurna {

// Who the server is told the letter is from and goes to (the envelope), apart from the
// message's own header lines.
struct MailEnvelope {
    QString from;
    QStringList recipients;
};

struct SmtpTransferHooks {
    // Called once the server has taken the sender and every recipient and waits for the
    // message: the connection is up. Returning false ends the session without sending.
    std::function<bool()> connected;
    // Set from another thread to give up as soon as possible.
    const std::atomic<bool>* cancel = nullptr;
};

// Sends one message over SMTP and closes the connection: connect, TLS as the account says
// (the server's certificate verified), the login only over TLS, the envelope, the message.
// Blocks until done; run it on a thread of its own where a window must stay responsive. The
// failure says why in words, never with the password.
Outcome transferMail(const SmtpAccount& account, const MailEnvelope& envelope,
                     const QByteArray& message, const SmtpTransferHooks& hooks,
                     const TextLookup& texts);

} // namespace diurna
