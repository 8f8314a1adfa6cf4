#pragma once

#include <QString>

namespace diurna {

// What the user identity window edits: section [ID] of the configuration.
struct IdentityFields {
    QString name, id, emailTo, emailCC, email, vsfDir, emailSign;
};

inline constexpr int kIdentityNameLimit = 30;
inline constexpr int kIdentityIdLimit = 16;

// Characters that would break the exchange file's sender lines or a mail header; typing them
// into an identity field does nothing.
bool isRejectedIdentityCharacter(QChar c);
QString withoutRejectedCharacters(const QString& text);

// OK and Next are offered exactly when all six are filled: user name, identification number,
// user e-mail, recipient, copy recipient and exchange-file directory (the fields the start-up
// check requires, and the ones the window marks with "*").
bool identityAcceptable(const IdentityFields& fields);

} // namespace diurna
