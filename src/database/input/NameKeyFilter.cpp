/*
 * Decides whether a character, or any character of a text, is in the fixed set that name fields
 * refuse.
 */
#include "database/input/NameKeyFilter.h"

namespace diurna {

bool isRejectedNameCharacter(QChar c) {
    static constexpr char16_t kRejected[] = u"%*/<>?[\\]{}";
    // The loop also meets the literal's closing null, which is skipped.
    for (char16_t r : kRejected)
        if (r != u'\0' && c == QChar(r))
            return true;
    return false;
}

bool containsRejectedNameCharacter(QStringView text) {
    for (QChar c : text)
        if (isRejectedNameCharacter(c))
            return true;
    return false;
}

} // namespace diurna
