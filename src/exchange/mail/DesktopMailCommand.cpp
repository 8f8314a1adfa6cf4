/*
 * Builds the command lines that open a compose window in a desktop mail client for a letter.
 * composeCommand asks the lookup for each known client in turn and hands the letter to the first
 * one found. Each builder puts the recipients, subject, body and attachments into the form that
 * client's command line takes, and xdg-email is the fallback. Recipient fields pass through
 * deliveryAddresses, so empty entries never reach a client.
 */
#include "exchange/mail/DesktopMailCommand.h"

#include "exchange/mail/AddressList.h"

#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>

namespace diurna {
namespace {

QString fileUrl(const QString& path) {
    // Every character that could end a value of a client's option list is escaped.
    return QStringLiteral("file://") +
           QString::fromLatin1(QUrl::toPercentEncoding(QFileInfo(path).absoluteFilePath(), "/"));
}

// Thunderbird's -compose list quotes each value in single quotes: a quote inside would end it.
QString quotedValue(QString value) {
    // Each ASCII apostrophe becomes U+2019, so a name such as O'Neil can no longer close the
    // quoted value.
    value.replace(QLatin1Char('\''), QChar(0x2019));
    return QLatin1Char('\'') + value + QLatin1Char('\'');
}

// The addresses of a field as a client's own list: comma-separated.
QString commaList(const QString& field) {
    return deliveryAddresses(field).join(QLatin1Char(','));
}

// Thunderbird takes a single argument after -compose: comma-separated key='value' pairs, such as
// to='a@x,b@y',subject='Hi',body='...'.
MailCommand thunderbird(const QString& program, const PreparedLetter& letter) {
    QStringList fields;
    fields << QStringLiteral("to=") + quotedValue(commaList(letter.to));
    // cc appears only when at least one copy address is left.
    if (!commaList(letter.cc).isEmpty())
        fields << QStringLiteral("cc=") + quotedValue(commaList(letter.cc));
    fields << QStringLiteral("subject=") + quotedValue(letter.subject);
    fields << QStringLiteral("body=") + quotedValue(letter.body);
    QStringList urls;
    for (const QString& file : letter.attachments)
        urls << fileUrl(file);
    // All attachment URLs go into one quoted attachment value, joined by commas.
    if (!urls.isEmpty())
        fields << QStringLiteral("attachment=") + quotedValue(urls.join(QLatin1Char(',')));
    return {program, {QStringLiteral("-compose"), fields.join(QLatin1Char(','))}};
}

// Everything except letters, digits and "-._~" is percent-encoded, so an "&", "=" or "?" inside a
// value cannot split the query.
QString encoded(const QString& value) {
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

// Evolution gets one mailto: URL, with the encoded To list as its path and cc, subject, body and
// one attach per file as query items joined by "&".
MailCommand evolution(const QString& program, const PreparedLetter& letter) {
    QStringList query;
    if (!commaList(letter.cc).isEmpty())
        query << QStringLiteral("cc=") + encoded(commaList(letter.cc));
    query << QStringLiteral("subject=") + encoded(letter.subject);
    query << QStringLiteral("body=") + encoded(letter.body);
    for (const QString& file : letter.attachments)
        query << QStringLiteral("attach=") + encoded(fileUrl(file));
    return {program,
            {QStringLiteral("mailto:") + encoded(commaList(letter.to)) + QLatin1Char('?') +
             query.join(QLatin1Char('&'))}};
}

// Options come first, one --cc or --attach for each address or file, and then the To addresses as
// plain arguments.
MailCommand kmail(const QString& program, const PreparedLetter& letter) {
    QStringList arguments{QStringLiteral("--subject"), letter.subject, QStringLiteral("--body"),
                          letter.body};
    for (const QString& cc : deliveryAddresses(letter.cc))
        arguments << QStringLiteral("--cc") << cc;
    for (const QString& file : letter.attachments)
        arguments << QStringLiteral("--attach") << fileUrl(file);
    arguments << deliveryAddresses(letter.to);
    return {program, arguments};
}

} // namespace

MailCommand xdgEmailCommand(const PreparedLetter& letter, bool withBody) {
    // --utf8 tells xdg-email that the arguments are UTF-8.
    QStringList arguments{QStringLiteral("--utf8"), QStringLiteral("--subject"), letter.subject};
    for (const QString& cc : deliveryAddresses(letter.cc))
        arguments << QStringLiteral("--cc") << cc;
    if (withBody)
        arguments << QStringLiteral("--body") << letter.body;
    for (const QString& file : letter.attachments)
        arguments << QStringLiteral("--attach") << QFileInfo(file).absoluteFilePath();
    for (const QString& to : deliveryAddresses(letter.to))
        arguments << to;
    return {QStringLiteral("xdg-email"), arguments};
}

ProgramLookup pathLookup() {
    return [](const QString& name) { return QStandardPaths::findExecutable(name); };
}

std::optional<MailCommand> composeCommand(const PreparedLetter& letter,
                                          const ProgramLookup& lookup) {
    using Builder = MailCommand (*)(const QString&, const PreparedLetter&);
    // The order of this list is the order of preference; icedove builds the same command as
    // thunderbird.
    const struct {
        const char* name;
        Builder build;
    } clients[] = {{"thunderbird", thunderbird},
                   {"icedove", thunderbird},
                   {"evolution", evolution},
                   {"kmail", kmail}};
    for (const auto& client : clients) {
        const QString program = lookup(QLatin1String(client.name));
        // The first client the lookup finds wins, even when a later one is also installed.
        if (!program.isEmpty())
            return client.build(program, letter);
    }
    const QString xdgEmail = lookup(QStringLiteral("xdg-email"));
    if (xdgEmail.isEmpty())
        return std::nullopt;
    MailCommand command = xdgEmailCommand(letter, true);
    // The builder names plain xdg-email; the path that was found takes its place.
    command.program = xdgEmail;
    return command;
}

// Any code other than 0, 2 or 5, negative ones included, gives 307.
int xdgEmailFailureMessage(int exitCode) {
    switch (exitCode) {
    case 0:
        return 0;
    case 2: // a file named on the command line does not exist
        return 304;
    case 5: // no permission to read a file named on the command line
        return 305;
    default: // a wrong command line, a missing tool, the action failed
        return 307;
    }
}

bool recipientsUsable(const PreparedLetter& letter) {
    // Only addresses that survive deliveryAddresses are checked, so an empty entry from a trailing
    // separator does not fail the letter, and a letter with no recipients passes.
    for (const QString& field : {letter.to, letter.cc})
        for (const QString& address : deliveryAddresses(field))
            if (!isUsableAddress(address))
                return false;
    return true;
}

} // namespace diurna
