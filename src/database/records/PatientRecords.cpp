/*
 * Creates, stores, selects, deletes and transfers patient rows, keeping the current selection in
 * step. Storing makes the patient current, deleting the current patient clears the selection, and
 * a transfer moves the patient's examinations to the new physician too. storePatient,
 * removePatient and transferPatient each commit their TransactionScope only as their last step.
 */
#include "database/records/PatientRecords.h"

#include "database/DataModule.h"
#include "database/DatabaseError.h"
#include "database/TransactionScope.h"

namespace diurna {
namespace {

Row requirePatient(const TDMVesp& db, int betegAz) {
    std::optional<Row> patient = db.locateKey(u"Beteg", betegAz);
    if (!patient)
        throw DatabaseError(
            QStringLiteral("the patient %1 is no longer in the database").arg(betegAz));
    return *patient;
}

} // namespace

Row newPatientRow(const TDMVesp& db, int vizsOrvAz) {
    Row patient = db.append(u"Beteg");
    patient.setInteger(u"VizsOrvAz", vizsOrvAz);
    patient.setFlag(u"Hibaismetles", true);
    return patient;
}

void storePatient(TDMVesp& db, Row& patient) {
    TransactionScope scope(db);
    db.post(patient);
    CurrentSelection selection = db.selection();
    selection.betegAz = patient.key();
    db.postSelection(selection);
    scope.commit();
}

void selectPatient(TDMVesp& db, int betegAz) {
    CurrentSelection selection = db.selection();
    // An unchanged selection is not written again.
    if (selection.betegAz == betegAz)
        return;
    selection.betegAz = betegAz;
    db.postSelection(selection);
}

void removePatient(TDMVesp& db, int betegAz) {
    TransactionScope scope(db);
    db.deletePatient(betegAz);
    // Checked after the delete, so only a selection that named this patient is cleared, through
    // selectPatient with -1.
    if (db.selection().betegAz == betegAz)
        selectPatient(db, -1);
    scope.commit();
}

void transferPatient(TDMVesp& db, int betegAz, int vizsOrvAz) {
    TransactionScope scope(db);
    Row patient = requirePatient(db, betegAz);
    patient.setInteger(u"VizsOrvAz", vizsOrvAz);
    db.post(patient);
    // The examinations are moved by one statement inside the same scope, so the patient row and
    // the examinations are committed together.
    db.execute(QStringLiteral("UPDATE Vizsgalat SET VizsOrvAz = :o WHERE BetegAz = :b"),
               {{QStringLiteral("o"), vizsOrvAz}, {QStringLiteral("b"), betegAz}});
    scope.commit();
}

QString opinionOf(const TDMVesp& db, int betegAz) {
    return requirePatient(db, betegAz).text(u"Megjegyzes");
}

void storeOpinion(TDMVesp& db, Row& patient, const QString& text) {
    patient.setText(u"Megjegyzes", text);
    db.post(patient);
}

} // namespace diurna
