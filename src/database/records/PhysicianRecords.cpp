/*
 * Stores, selects and removes physicians while keeping the selection consistent: any change of the
 * current physician also clears the current patient.
 */
#include "database/records/PhysicianRecords.h"

#include "database/DataModule.h"
#include "database/TransactionScope.h"

namespace diurna {

void storePhysician(TDMVesp& db, Row& physician) {
    TransactionScope scope(db);
    const bool isNew = physician.isNew();
    db.post(physician);
    if (isNew)
        db.ensurePhysicianSettings(physician.key());
    // Also reached for an existing physician; selectPhysician changes nothing when this physician
    // is already current, so the selected patient then stays.
    selectPhysician(db, physician.key());
    scope.commit();
}

void selectPhysician(TDMVesp& db, int vizsOrvAz) {
    CurrentSelection selection = db.selection();
    if (selection.vizsOrvAz == vizsOrvAz)
        return;
    selection.vizsOrvAz = vizsOrvAz;
    selection.betegAz = -1;
    db.postSelection(selection);
}

void removePhysician(TDMVesp& db, int vizsOrvAz) {
    TransactionScope scope(db);
    db.deletePhysician(vizsOrvAz);
    Cursor remaining = db.physicianList();
    const int next = remaining.isEmpty() ? -1 : remaining.rows().front().key();
    // Written directly rather than through selectPhysician, so the patient is cleared even when
    // next already equals the selected physician.
    CurrentSelection selection = db.selection();
    selection.vizsOrvAz = next;
    selection.betegAz = -1;
    db.postSelection(selection);
    scope.commit();
}

} // namespace diurna
