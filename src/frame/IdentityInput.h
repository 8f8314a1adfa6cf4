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

// OK and Next are offered exactly when these are filled: user name, copy recipient, user e-mail
// and exchange-file directory.
bool identityAcceptable(const IdentityFields& fields);

} // namespace diurna
