#pragma once

#include <QString>

namespace diurna {

class TDMVesp;

// The conclusion of a patient's examination (Beteg.Megjegyzes): the physician's opinion, a diary
// of dated entries.
QString storedConclusion(const TDMVesp& db, int betegAz);
void storeConclusion(TDMVesp& db, int betegAz, const QString& text);

} // namespace diurna
