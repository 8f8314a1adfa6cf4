/*
 * Writes a letter as a multipart/mixed MIME message with CRLF line ends: the headers, a base64
 * UTF-8 text part and one base64 part per attachment, each opened by a boundary line built from a
 * fresh UUID. Header text that is not printable ASCII becomes RFC 2047 encoded words through
 * headerText, which the From name and the Subject use. Control characters are removed from every
 * name, address and file name before it reaches a header. Each attachment is read whole into
 * memory, and the first that cannot be read ends the composition with a failure.
 */
#include "exchange/mail/MimeMessage.h"

#include <QFile>
#include <QFileInfo>
#include <QUuid>

namespace diurna {
namespace {

// 45 bytes encode to exactly 60 base64 characters; with the 12 characters of "=?UTF-8?B?" and
// "?=", each word is 72 long.
constexpr qsizetype kEncodedWordBytes = 45; // 60 base64 characters: a word stays within 75
// 76 characters is the longest line MIME allows for base64.
constexpr qsizetype kBase64Line = 76;
const char* const kCrLf = "\r\n";

QString withoutControls(const QString& text) {
    QString clean;
    clean.reserve(text.size());
    // This drops every character of category Cc, CR, LF and tab among them, so no value can start
    // a new header line.
    for (const QChar c : text)
        if (c.category() != QChar::Other_Control)
            clean += c;
    return clean;
}

bool isPlainAscii(const QString& text) {
    // Any character outside 0x20 to 0x7e, a tab or a non-ASCII letter alike, counts as not plain.
    for (const QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() > 0x7e)
            return false;
    return true;
}

// The text cut into pieces of at most `bytes` UTF-8 bytes, never inside a character.
QList<QByteArray> utf8Pieces(const QString& text, qsizetype bytes) {
    QList<QByteArray> pieces;
    QByteArray piece;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A surrogate pair is taken as one character, so its four UTF-8 bytes stay together; a
        // high surrogate in the last place is taken alone.
        const qsizetype length = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QByteArray character = text.mid(i, length).toUtf8();
        i += length - 1;
        // A character that would overflow the piece closes it first: at 45 bytes with two-byte
        // characters, each piece holds 22 of them (44 bytes).
        if (piece.size() + character.size() > bytes) {
            pieces << piece;
            piece.clear();
        }
        piece += character;
    }
    if (!piece.isEmpty())
        pieces << piece;
    return pieces;
}

QByteArray base64Lines(const QByteArray& bytes) {
    const QByteArray encoded = bytes.toBase64();
    QByteArray lines;
    lines.reserve(encoded.size() + encoded.size() / kBase64Line * 2 + 2);
    // Each 76-character slice ends with CRLF, the last one too; empty input gives no lines at all.
    for (qsizetype at = 0; at < encoded.size(); at += kBase64Line)
        lines += encoded.mid(at, kBase64Line) + kCrLf;
    return lines;
}

QByteArray mailbox(const QString& name, const QString& address) {
    const QString cleanName = withoutControls(name).trimmed();
    const QByteArray addr = withoutControls(address).toLatin1();
    if (cleanName.isEmpty())
        return addr;
    if (!isPlainAscii(cleanName))
        return headerText(cleanName) + " <" + addr + '>';
    QByteArray quoted = cleanName.toLatin1();
    // The backslash is escaped before the quote, so the backslash added for a quote is not
    // doubled: a"b becomes "a\"b".
    quoted.replace('\\', "\\\\").replace('"', "\\\"");
    return '"' + quoted + "\" <" + addr + '>';
}

QByteArray addressList(const QStringList& addresses) {
    QList<QByteArray> parts;
    for (const QString& address : addresses)
        parts << withoutControls(address).toLatin1();
    return parts.join(", ");
}

// RFC 2231: the file name as an extended parameter value.
QByteArray extendedValue(const QString& value) {
    // This gives UTF-8 with an empty language tag; every byte other than letters, digits, "-._~"
    // and the listed characters is percent-encoded, so "résumé.pdf" becomes
    // UTF-8''r%C3%A9sum%C3%A9.pdf.
    return "UTF-8''" + value.toUtf8().toPercentEncoding("!#$&+-.^_`|~");
}

// Plain ASCII stand-in of a file name for readers that know no extended parameters.
QByteArray asciiName(const QString& value) {
    QByteArray name;
    for (const QChar c : value)
        name += (c.unicode() >= 0x20 && c.unicode() < 0x7f && c != QLatin1Char('"') &&
                 c != QLatin1Char('\\'))
                    ? char(c.unicode())
                    : '_';
    return name;
}

QByteArray messageIdDomain(const QString& address) {
    const qsizetype at = address.lastIndexOf(QLatin1Char('@'));
    // The domain is what follows the last @; with no @, or an empty or non-ASCII domain,
    // diurna.invalid is used.
    const QString domain = at >= 0 ? address.mid(at + 1) : QString();
    return domain.isEmpty() || !isPlainAscii(domain) ? QByteArray("diurna.invalid")
                                                     : domain.toLatin1();
}

QByteArray uuidText() {
    return QUuid::createUuid().toByteArray(QUuid::WithoutBraces);
}

} // namespace

QByteArray headerText(const QString& text) {
    const QString clean = withoutControls(text);
    if (isPlainAscii(clean))
        return clean.toLatin1();
    QList<QByteArray> words;
    for (const QByteArray& piece : utf8Pieces(clean, kEncodedWordBytes))
        words << "=?UTF-8?B?" + piece.toBase64() + "?=";
    // The words are joined by CRLF and a space, which folds the header onto continuation lines.
    return words.join("\r\n ");
}

Expected<QByteArray> composeMimeMessage(const MailMessage& message, const QDateTime& date,
                                        const TextLookup& texts) {
    // The boundary holds "_" and "-", which base64 never produces, so no encoded line can match a
    // boundary line.
    const QByteArray boundary = "=_diurna_" + uuidText();
    QByteArray mail;
    auto header = [&mail](const char* name, const QByteArray& value) {
        mail += name;
        mail += ": ";
        mail += value;
        mail += kCrLf;
    };
    header("From", mailbox(message.fromName, message.fromAddress));
    header("To", addressList(message.to));
    if (!message.cc.isEmpty())
        header("Cc", addressList(message.cc));
    header("Subject", headerText(message.subject));
    header("Date", date.toString(Qt::RFC2822Date).toLatin1());
    // The Message-ID takes a second UUID, separate from the boundary's.
    header("Message-ID", '<' + uuidText() + '@' + messageIdDomain(message.fromAddress) + '>');
    header("X-Priority", "1 (Highest)");
    header("MIME-Version", "1.0");
    header("Content-Type", "multipart/mixed; boundary=\"" + boundary + '"');
    // The empty line ends the headers.
    mail += kCrLf;

    QString body = message.body;
    // CRLF first becomes LF and then every LF becomes CRLF, so a mix of both ends up as CRLF only;
    // a lone CR stays as it is.
    body.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    body.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    mail += "--" + boundary + kCrLf;
    mail += "Content-Type: text/plain; charset=UTF-8\r\n";
    mail += "Content-Transfer-Encoding: base64\r\n\r\n";
    mail += base64Lines(body.toUtf8());

    for (const QString& path : message.attachments) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return Failure{
                texts(1212, "The attachment %1 cannot be read: %2").arg(path, file.errorString())};
        const QByteArray content = file.readAll();
        // A read that stops partway is caught here, after readAll, with the same message.
        if (file.error() != QFileDevice::NoError)
            return Failure{
                texts(1212, "The attachment %1 cannot be read: %2").arg(path, file.errorString())};
        const QString name = withoutControls(QFileInfo(path).fileName());
        mail += "--" + boundary + kCrLf;
        mail += "Content-Type: application/octet-stream;\r\n name=\"" + asciiName(name) + "\"\r\n";
        mail += "Content-Disposition: attachment;\r\n filename*=" + extendedValue(name) + kCrLf;
        mail += "Content-Transfer-Encoding: base64\r\n\r\n";
        mail += base64Lines(content);
    }
    // The closing boundary, with its trailing "--", ends the multipart body.
    mail += "--" + boundary + "--" + kCrLf;
    return mail;
}

} // namespace diurna
