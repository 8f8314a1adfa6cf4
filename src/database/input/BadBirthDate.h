#pragma once

#include "database/input/InputRefused.h"

namespace diurna {

// A date of birth that is no date, or before 1900 (message 67).
class BadBirthDate : public InputRefused {
  public:
    BadBirthDate() : InputRefused(67, QStringLiteral("Szuldat")) {}
};

} // namespace diurna
