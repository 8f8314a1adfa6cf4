#pragma once

#include "database/Cursor.h"
#include "database/records/OfficeReadingValues.h"

#include <QDateTime>
#include <optional>

namespace diurna {

class TDMVesp;

// Stores a reading of the patient taken at `taken` (a wall-clock value): the day in MeresDatuma,
// the time of day in MeresIdeje (a day count without date part, as the readings have always been
// kept). Returns its key.
int addOfficeReading(TDMVesp& db, int betegAz, const OfficeReadingValues& values,
                     const QDateTime& taken);
void deleteOfficeReading(TDMVesp& db, int vernyAzon);

OfficeReadingValues officeReadingValuesOf(const Row& reading);
// The moment of a reading from its date and time columns, as a wall-clock value.
QDateTime officeReadingMoment(const Row& reading);
// The means of the readings, each the sum divided by the count with the fraction dropped;
// nullopt when there are none.
std::optional<OfficeReadingValues> officeReadingMeans(const Cursor& readings);

} // namespace diurna
