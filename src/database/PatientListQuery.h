#pragma once

namespace diurna {

// Whose patients the patient list shows: the physician's own, or every other physician's (the
// transfer list).
enum class PatientScope { OwnPatients, OtherPhysiciansPatients };
// Name order (family name, first name) or identification-number order.
enum class PatientOrder { ByName, ByIdentificationNumber };

} // namespace diurna
