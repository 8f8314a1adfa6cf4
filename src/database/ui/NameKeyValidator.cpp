/*
 * A Qt validator that refuses any text containing a character the name key filter rejects.
 */
#include "database/ui/NameKeyValidator.h"

#include "database/input/NameKeyFilter.h"

namespace diurna {

QValidator::State NameKeyValidator::validate(QString& input, int&) const {
    return containsRejectedNameCharacter(input) ? Invalid : Acceptable;
}

} // namespace diurna
