#pragma once

#include "database/input/InputRefused.h"

namespace diurna {

// A physician without a first name (message 64).
class Eokernevures : public InputRefused {
  public:
    Eokernevures() : InputRefused(64, QStringLiteral("KeresztNev")) {}
};

} // namespace diurna
