#pragma once

#include "database/Row.h"
#include "database/input/BirthDateLayout.h"
#include "database/ui/FieldBinding.h"
#include "database/ui/PatientWindowHooks.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace diurna {

class DateStampedEdit;
class MedicationPanel;
class OfficeReadingsPanel;
class TDMVesp;
struct Session;

// The patient details window: a new patient of the current physician (mode 1) or the current
// patient (mode 2) — demographics, body measures with the BMI, the history texts, office
// readings, medication and the entry points to the risk factors and reports. OK stores the
// patient and makes it current; closing otherwise asks first, and a new patient is then removed
// with whatever was stored for it.
class TbetegadatForm : public QDialog {
    Q_OBJECT

  public:
    enum Mode { NewPatient = 1, EditPatient = 2 };

    TbetegadatForm(Session& session, TDMVesp& dataModule, QWidget* parent = nullptr);
    ~TbetegadatForm() override;

    // The risk and report windows, once their subsystems exist.
    void setHooks(PatientWindowHooks hooks);

    // Fills the window for the mode; false when there is no current patient to edit.
    bool begin(int mode);
    // begin() and the modal window; Accepted when the patient was stored.
    int showModal(int mode);
    int mode() const { return mode_; }

    // The date-of-birth layout of this desktop (the short date format).
    const BirthDateLayout& birthDateLayout() const { return birthLayout_; }
    QTabWidget* pages() const { return pages_; }
    OfficeReadingsPanel& readings() const { return *readings_; }
    MedicationPanel& medication() const { return *medication_; }

  signals:
    // The patient was stored by OK (the patient list enables its commands).
    void patientStored();

  protected:
    // Closing without OK (Cancel, Escape, the close box): asks whether to keep editing.
    void reject() override;

  private:
    void btnOKClick();
    void updateBodyMassIndex();
    void enteringReadingChanged(bool entering);
    void runHook(const std::function<void()>& hook);
    void btnPatientReportClick();
    // Stores a new patient (and makes it current) before anything is stored for it; the key.
    int storedPatient();
    void collect();
    // The patient row in the fields.
    void showPatient();
    void showBirthDate();
    void closeReportPreviews();
    QWidget* fieldOf(const QString& column) const;
    QWidget* buildHeader();
    QWidget* buildPersonalPage();
    QWidget* buildHistoryPage();

    Session& session_;
    TDMVesp& data_;
    PatientWindowHooks hooks_;
    BirthDateLayout birthLayout_;
    FieldBinding fields_;
    Row patient_;
    int mode_ = EditPatient;
    int patientBefore_ = -1; // the current patient when the window opened
    QTabWidget* pages_;
    QLineEdit* txtVezetekNev_ = nullptr;
    QLineEdit* txtSzuldat_ = nullptr;
    QList<QWidget*> headerFields_; // in the order they stand
    QLineEdit* txtMagassag_ = nullptr;
    QLineEdit* txtSuly_ = nullptr;
    QLineEdit* txtFelkarkorfogat_ = nullptr;
    QLabel* lblBMI_ = nullptr;
    QRadioButton* rbMale_ = nullptr;
    QRadioButton* rbFemale_ = nullptr;
    OfficeReadingsPanel* readings_;
    MedicationPanel* medication_;
    QPushButton* btnRisk_;
    QPushButton* btnCVReport_;
    QPushButton* btnPatientReport_;
    QPushButton* btnExaminations_;
    QPushButton* btnOK_;
    QPushButton* btnCancel_;
};

} // namespace diurna
