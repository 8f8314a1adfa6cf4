#include "analysis/Conclusion.h"

#include "database/DataModule.h"
#include "database/DatabaseError.h"

namespace diurna {

QString storedConclusion(const TDMVesp& db, int betegAz) {
    const auto patient = db.locateKey(u"Beteg", betegAz);
    return patient ? patient->text(u"Megjegyzes") : QString();
}

void storeConclusion(TDMVesp& db, int betegAz, const QString& text) {
    auto patient = db.locateKey(u"Beteg", betegAz);
    if (!patient)
        throw DatabaseError(QStringLiteral("Patient %1 is no longer stored.").arg(betegAz));
    patient->setText(u"Megjegyzes", text);
    db.post(*patient);
}

} // namespace diurna
