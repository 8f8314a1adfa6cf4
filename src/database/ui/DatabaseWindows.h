#pragma once

#include "database/ui/PatientWindowHooks.h"

#include <memory>

namespace diurna {

class TDMVesp;
class TDiagnozis;
class Tbetegvalasztas;
class TbetegadatForm;
class Torvosadatok;
class Torvosvalasztas;
struct Session;

// The windows of the clinical database, made once for the whole run and wired to each other:
// the physician list with its details window and the allocation of patients, the patient list
// with the details window (and through it the medication windows), and the opinion window.
class DatabaseWindows {
  public:
    DatabaseWindows(Session& session, TDMVesp& data);
    ~DatabaseWindows();
    DatabaseWindows(const DatabaseWindows&) = delete;
    DatabaseWindows& operator=(const DatabaseWindows&) = delete;

    // The main window's commands.
    void physicianList();
    void newPhysician();
    void editPhysician();
    void patientList();
    void newPatient();
    void editPatient();

    // The opinion of the current patient (opened by the examination viewer); false when no
    // patient is selected.
    bool showOpinion();

    // The risk factor window and the reports, reached from the patient details window.
    void setPatientHooks(PatientWindowHooks hooks);

    Torvosvalasztas& physicians() const { return *physicians_; }
    Torvosadatok& physicianDetails() const { return *physicianDetails_; }
    Tbetegvalasztas& patients() const { return *patients_; }
    TbetegadatForm& patientDetails() const { return *patientDetails_; }
    TDiagnozis& opinion() const { return *opinion_; }

  private:
    Session& session_;
    TDMVesp& data_;
    std::unique_ptr<Torvosadatok> physicianDetails_;
    std::unique_ptr<TbetegadatForm> patientDetails_;
    std::unique_ptr<Tbetegvalasztas> patients_;
    std::unique_ptr<Torvosvalasztas> physicians_;
    std::unique_ptr<TDiagnozis> opinion_;
};

} // namespace diurna
