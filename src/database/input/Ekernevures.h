#pragma once

#include "database/input/InputRefused.h"

namespace diurna {

// A patient without a first name (message 64).
class Ekernevures : public InputRefused {
  public:
    Ekernevures() : InputRefused(64, QStringLiteral("KeresztNev")) {}
};

} // namespace diurna
