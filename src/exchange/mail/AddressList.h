#pragma once

#include <QString>
#include <QStringList>

namespace diurna {

// The addresses of a recipient field: split at every ";" or ",", with blanks dropped. A
// separator at the end yields an empty last address, as mail clients expect of such a list.
QStringList splitAddresses(const QString& field);

// The addresses joined with ";" (the form a compose window takes): "a@x, b@y;" gives
// "a@x;b@y;".
QString joinedAddresses(const QString& field);

// The addresses a letter really goes to: the field's addresses without the empty ones.
QStringList deliveryAddresses(const QString& field);

// An address that can be handed to a mail client or a mail server as it stands: printable
// ASCII, one "@" with something on both sides, nothing that would end the address or start an
// option (blanks, quotes, angle brackets, separators, a leading "-"). An address taken from an
// imported file must never turn into a command-line option or a second recipient.
bool isUsableAddress(const QString& address);

} // namespace diurna
