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
    return !fields.name.isEmpty() && !fields.emailCC.isEmpty() && !fields.email.isEmpty() &&
           !fields.vsfDir.isEmpty();
}

} // namespace diurna
