#include "database/ui/UpperCaseValidator.h"

namespace diurna {

QValidator::State UpperCaseValidator::validate(QString& input, int&) const {
    input = input.toUpper();
    return Acceptable;
}

} // namespace diurna
