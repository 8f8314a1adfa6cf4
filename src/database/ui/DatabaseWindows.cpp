/*
 * Builds the database windows once and forwards the main window's commands to them. The details
 * windows are constructed first because the list windows take references to them, and the
 * physician list gets a callback that opens the patient list in transfer mode. The members'
 * declaration order in the class fixes this construction order.
 */
#include "database/ui/DatabaseWindows.h"

#include "database/DataModule.h"
#include "database/ui/TDiagnozis.h"
#include "database/ui/TbetegadatForm.h"
#include "database/ui/Tbetegvalasztas.h"
#include "database/ui/Torvosadatok.h"
#include "database/ui/Torvosvalasztas.h"
#include "frame/Session.h"
#include "frame/ui/Dialogs.h"

namespace diurna {

DatabaseWindows::DatabaseWindows(Session& session, TDMVesp& data)
    : session_(session), data_(data),
      physicianDetails_(std::make_unique<Torvosadatok>(session, data)),
      patientDetails_(std::make_unique<TbetegadatForm>(session, data)),
      patients_(std::make_unique<Tbetegvalasztas>(session, data, *patientDetails_)),
      physicians_(std::make_unique<Torvosvalasztas>(
          session, data, *physicianDetails_,
          [this] { patients_->showModal(Tbetegvalasztas::Transfer); })),
      opinion_(std::make_unique<TDiagnozis>(session, data)) {}

DatabaseWindows::~DatabaseWindows() = default;

void DatabaseWindows::physicianList() {
    physicians_->showModal();
}

void DatabaseWindows::newPhysician() {
    physicians_->newPhysician();
}

void DatabaseWindows::editPhysician() {
    physicians_->editPhysician();
}

void DatabaseWindows::patientList() {
    patients_->showModal(Tbetegvalasztas::Selection);
}

void DatabaseWindows::newPatient() {
    patients_->newPatient();
}

void DatabaseWindows::editPatient() {
    patients_->editPatient();
}

bool DatabaseWindows::showOpinion() {
    if (opinion_->showForCurrentPatient())
        return true;
    // A false answer from the opinion window is reported to the user before false is returned.
    dialogs().inform(session_.text(169, "No patient is selected."));
    return false;
}

void DatabaseWindows::setPatientHooks(PatientWindowHooks hooks) {
    patientDetails_->setHooks(std::move(hooks));
}

} // namespace diurna
