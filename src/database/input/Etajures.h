#pragma once

#include "database/input/InputRefused.h"

namespace diurna {

// A patient without an identification number (message 65).
class Etajures : public InputRefused {
  public:
    Etajures() : InputRefused(65, QStringLiteral("Tajszam")) {}
};

} // namespace diurna
