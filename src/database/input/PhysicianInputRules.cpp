/*
 * Rejects physician details whose family name, first name or stamp number is empty or only blanks,
 * throwing for the first such field, so the form reports one field at a time.
 */
#include "database/input/PhysicianInputRules.h"

#include "database/input/Eokernevures.h"
#include "database/input/Eoveznevures.h"
#include "database/input/Epecsetures.h"

namespace diurna {

void requirePhysicianInput(const QString& familyName, const QString& firstName,
                           const QString& pecsetszam) {
    if (familyName.trimmed().isEmpty())
        throw Eoveznevures();
    if (firstName.trimmed().isEmpty())
        throw Eokernevures();
    if (pecsetszam.trimmed().isEmpty())
        throw Epecsetures();
}

} // namespace diurna
