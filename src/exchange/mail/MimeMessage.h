#pragma once

#include "exchange/ExchangeTexts.h"
#include "frame/Expected.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

namespace diurna {

// One e-mail as the own mailer sends it.
struct MailMessage {
    QString fromName, fromAddress;
    QStringList to, cc; // addresses
    QString subject;
    QString body;
    QStringList attachments; // full paths, attached under their file names
};

// The message in Internet mail form (RFC 5322 with MIME): the text body and every attachment
// base64-encoded, non-ASCII header texts as encoded words, lines ending in CRLF. Header texts
// lose control characters, so no name or subject can add a header line. Fails naming an
// attachment that cannot be read.
Expected<QByteArray> composeMimeMessage(const MailMessage& message, const QDateTime& date,
                                        const TextLookup& texts);

// A header text as it may stand in a header line: control characters dropped; text that is
// not plain ASCII becomes UTF-8 encoded words, folded so that no line grows too long.
QByteArray headerText(const QString& text);

} // namespace diurna
