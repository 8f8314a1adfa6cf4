#pragma once

#include "database/input/InputRefused.h"

namespace diurna {

// An edited medication without drug name, times a day or dose (message 160).
class Emures : public InputRefused {
  public:
    Emures() : InputRefused(160, QStringLiteral("Gyogysznev")) {}
};

} // namespace diurna
