#pragma once

#include <QChar>
#include <QStringView>

namespace diurna {

// Characters that a name, an identification number or a stamp number never holds; typing one
// into such a field does nothing.
bool isRejectedNameCharacter(QChar c);
bool containsRejectedNameCharacter(QStringView text);

} // namespace diurna
