#pragma once

#include <QString>

namespace diurna {

class TDMVesp;
struct Session;

// The viewer's Export for other systems: the file chooser offers an HL7 FHIR bundle (*.json) and
// a CSV table of the readings (*.csv); the chosen name's suffix picks the format (".json" is
// added to a name without one). The file is written whole or not at all; a message says where
// it went or why it did not.
void runExaminationExport(Session& session, TDMVesp& db, int vizsAz, const QString& suggestedStem);

} // namespace diurna
