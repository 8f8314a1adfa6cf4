#pragma once

#include <QString>

namespace diurna {

class TDMVesp;
struct Session;

// The patient report of the current patient and physician, in a preview above the window that
// is open: the patient window's print button, with the birth date as its input shows it.
void previewPatientReport(const Session& session, const TDMVesp& data,
                          const QString& birthDateText);

} // namespace diurna
