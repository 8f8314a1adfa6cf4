/*
 * Splits the text of a recipient field into addresses, joins them again and checks single
 * addresses; the joined and delivery forms are both built on splitAddresses.
 */
#include "exchange/mail/AddressList.h"

#include <QRegularExpression>

namespace diurna {

QStringList splitAddresses(const QString& field) {
    QString compact = field;
    // All whitespace goes, even inside an address, so "a @x" becomes "a@x".
    compact.remove(QRegularExpression(QStringLiteral("\\s")));
    if (compact.isEmpty())
        return {};
    static const QRegularExpression separators(QStringLiteral("[;,]"));
    // Empty pieces stay in the list: "a,;b" gives "a", "" and "b".
    return compact.split(separators);
}

QString joinedAddresses(const QString& field) {
    return splitAddresses(field).join(QLatin1Char(';'));
}

QStringList deliveryAddresses(const QString& field) {
    QStringList addresses = splitAddresses(field);
    // This removes every empty piece, such as the one a trailing separator leaves.
    addresses.removeAll(QString());
    return addresses;
}

bool isUsableAddress(const QString& address) {
    static const QString forbidden = QStringLiteral("<>\"(),;:[]\\'`");
    if (address.isEmpty() || address.startsWith(QLatin1Char('-')))
        return false;
    for (const QChar c : address)
        if (c.unicode() <= 0x20 || c.unicode() >= 0x7f || forbidden.contains(c))
            return false;
    const qsizetype at = address.indexOf(QLatin1Char('@'));
    // The address needs exactly one @ that is neither first nor last: "a@b" passes, while "@b",
    // "a@" and "a@b@c" fail.
    return at > 0 && at == address.lastIndexOf(QLatin1Char('@')) && at < address.size() - 1;
}

} // namespace diurna
