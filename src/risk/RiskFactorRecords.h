#pragma once

#include "database/Row.h"

namespace diurna {

class TDMVesp;

// A patient's risk-factor row as it is made for a patient who has none: every flag false,
// every text empty, the diabetes type, smoking, alcohol and retina 0. Not stored.
Row newRiskFactorRow(const TDMVesp& db, int betegAz);
// The patient's risk-factor row (betegadatok); one with the values above is stored first when
// the patient has none.
Row riskFactorRowOf(TDMVesp& db, int betegAz);
// The patient's stored risk-factor row, or the values above when there is none (not stored).
Row storedOrNewRiskFactorRow(const TDMVesp& db, int betegAz);

} // namespace diurna
