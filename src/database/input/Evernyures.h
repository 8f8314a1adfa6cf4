#pragma once

#include "database/input/InputRefused.h"

namespace diurna {

// An office reading with a systolic, diastolic or pulse value empty or zero (message 62).
class Evernyures : public InputRefused {
  public:
    Evernyures() : InputRefused(62, QStringLiteral("Systole")) {}
};

} // namespace diurna
