#include "frame/IdentityInput.h"

namespace diurna {

bool isRejectedIdentityCharacter(QChar c) {
    static const QString rejected = QStringLiteral("!%&()*/<=>?[\\]{}");
    return rejected.contains(c);
}

QString withoutRejectedCharacters(const QString& text) {
    QString kept;
    for (QChar c : text)
        if (!isRejectedIdentityCharacter(c))
            kept += c;
    return kept;
}

bool identityAcceptable(const IdentityFields& fields) {
    // The same six fields the start-up check asks for: a window that accepted fewer would meet
    // the user again at every start, with OK disabled and no Cancel.
    return !fields.name.isEmpty() && !fields.id.isEmpty() && !fields.email.isEmpty() &&
           !fields.emailTo.isEmpty() && !fields.emailCC.isEmpty() && !fields.vsfDir.isEmpty();
}

} // namespace diurna
