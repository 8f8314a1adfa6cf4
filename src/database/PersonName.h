#pragma once

#include <QString>

namespace diurna {

// A physician's or patient's name as stored (VezetekNev, KeresztNev).
struct PersonName {
    QString familyName;
    QString firstName;
};

} // namespace diurna
