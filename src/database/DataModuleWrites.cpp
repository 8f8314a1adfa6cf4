// The data module's writes of several rows; each lands whole or not at all.

#include "database/DataModule.h"
#include "database/TransactionScope.h"

namespace diurna {

// Returns the physician's settings row, creating it only when locateKey finds none.
Row TDMVesp::ensurePhysicianSettings(int orvAz) {
    if (auto existing = locateKey(u"OrvBeallit", orvAz))
        return *existing;
    // The column defaults carry the thresholds and switches; the row needs only its physician.
    Row settings = append(u"OrvBeallit");
    settings.setInteger(u"OrvAz", orvAz);
    // post replaces settings with the stored row, so the returned row carries the column defaults
    // the database filled in.
    post(settings);
    return settings;
}

// Deletes the examination's rows in each dependent table, then the Vizsgalat row last. All of it
// happens in one scope, which is committed only when every delete succeeded.
void TDMVesp::deleteExamination(int vizsAz) {
    TransactionScope scope(*this);
    const QVariant key = vizsAz;
    removeWhere(u"Napszak", {{QStringLiteral("VizsAz"), key}});
    removeWhere(u"VizsDay", {{QStringLiteral("VizsAz"), key}});
    removeWhere(u"MerErtek", {{QStringLiteral("VizsAz"), key}});
    removeWhere(u"VSHGprnTemp", {{QStringLiteral("VizsAz"), key}});
    removeWhere(u"VSKGprntemp", {{QStringLiteral("Vizsaz"), key}});
    removeWhere(u"VSVGprntemp", {{QStringLiteral("Vizsaz"), key}});
    removeWhere(u"Vizsgalat", {{QStringLiteral("VizsAz"), key}});
    scope.commit();
}

void TDMVesp::deletePatient(int betegAz) {
    TransactionScope scope(*this);
    const QVariant key = betegAz;
    removeWhere(u"rendintvernyomas", {{QStringLiteral("BetegAzon"), key}});
    removeWhere(u"Labor", {{QStringLiteral("BetegAz"), key}});
    removeWhere(u"betegdozis", {{QStringLiteral("BetegAz"), key}});
    removeWhere(u"betegadatok", {{QStringLiteral("BetegAzon"), key}});
    removeWhere(u"MerTerv", {{QStringLiteral("BetegAz"), key}});
    // The patient's examinations are read first. Each then goes through deleteExamination, so its
    // dependent tables are cleared before the Beteg row is removed.
    for (const Row& examination : examinationsOfPatient(betegAz))
        deleteExamination(examination.key());
    removeWhere(u"Beteg", {{QStringLiteral("BetegAz"), key}});
    scope.commit();
}

// Removes the physician, its settings row and its presets. Examinations recorded by the physician
// are not touched here.
void TDMVesp::deletePhysician(int vizsOrvAz) {
    TransactionScope scope(*this);
    const QVariant key = vizsOrvAz;
    removeWhere(u"VizsOrv", {{QStringLiteral("VizsOrvAz"), key}});
    removeWhere(u"OrvBeallit", {{QStringLiteral("OrvAz"), key}});
    removeWhere(u"Period", {{QStringLiteral("OrvAz"), key}});
    scope.commit();
}

} // namespace diurna
