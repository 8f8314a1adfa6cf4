#pragma once

#include "database/input/InputRefused.h"

namespace diurna {

// A physician without a family name (message 63).
class Eoveznevures : public InputRefused {
  public:
    Eoveznevures() : InputRefused(63, QStringLiteral("VezetekNev")) {}
};

} // namespace diurna
