#pragma once

#include <QString>

namespace diurna {

// The physician details as OK accepts them: family name (Eoveznevures), first name
// (Eokernevures) and stamp number (Epecsetures) filled, checked in that order.
void requirePhysicianInput(const QString& familyName, const QString& firstName,
                           const QString& pecsetszam);

} // namespace diurna
