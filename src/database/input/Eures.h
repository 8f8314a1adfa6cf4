#pragma once

#include "database/input/InputRefused.h"

namespace diurna {

// A new medication without drug name, times a day or dose (message 160).
class Eures : public InputRefused {
  public:
    Eures() : InputRefused(160, QStringLiteral("Gyogysznev")) {}
};

} // namespace diurna
