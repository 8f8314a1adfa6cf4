#pragma once

#include "database/input/InputRefused.h"

namespace diurna {

// A physician without a stamp number (message 91).
class Epecsetures : public InputRefused {
  public:
    Epecsetures() : InputRefused(91, QStringLiteral("Pecsetszam")) {}
};

} // namespace diurna
