#pragma once

#include "analysis/ExaminationComparison.h"

#include <QString>
#include <vector>

namespace diurna {

class TDMVesp;
struct Session;

// The patient report of the current patient and physician, in a preview above the window that
// is open: the patient window's print button, with the birth date as its input shows it.
void previewPatientReport(const Session& session, const TDMVesp& data,
                          const QString& birthDateText);

// The patient's examinations side by side as their printed page, in a preview above the window
// that is open, about the patient and the current physician.
void previewExaminationComparison(const Session& session, const TDMVesp& data, int betegAz,
                                  const std::vector<ComparisonRow>& rows);

} // namespace diurna
