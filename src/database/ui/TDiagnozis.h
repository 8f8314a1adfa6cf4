#pragma once

#include "database/Row.h"

#include <QDialog>

class QPushButton;

namespace diurna {

class DateStampedEdit;
class TDMVesp;
struct Session;

// The opinion window: the physician's conclusion on the current patient's examination
// (Beteg.Megjegyzes), kept as a dated diary. Shown without blocking the examination viewer; its
// title names the patient, and when another patient becomes current it offers to store the text
// for its own patient and closes.
class TDiagnozis : public QDialog {
    Q_OBJECT

  public:
    TDiagnozis(Session& session, TDMVesp& dataModule, QWidget* parent = nullptr);

    // Shows the opinion of the current patient; false when no patient is selected.
    bool showForCurrentPatient();

    DateStampedEdit* text() const { return txtMegjegyzes_; }

  private:
    void btnOKClick();
    void currentPatientChanged();
    bool edited() const;
    QString patientName() const;

    Session& session_;
    TDMVesp& data_;
    Row patient_; // as read when the window was shown
    DateStampedEdit* txtMegjegyzes_;
    QPushButton* btnOK_;
    QPushButton* btnCancel_;
};

} // namespace diurna
