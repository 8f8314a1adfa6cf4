#pragma once

#include "database/input/InputRefused.h"

namespace diurna {

// A patient without a family name (message 63).
class Eveznevures : public InputRefused {
  public:
    Eveznevures() : InputRefused(63, QStringLiteral("VezetekNev")) {}
};

} // namespace diurna
