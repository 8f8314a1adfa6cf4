#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace diurna {

class DrugNameEdit;
class TDMVesp;
struct Session;

// The new-medication window: drug name (completed from the catalogue while typing), times a
// day and dose. OK stores and closes, New stores and starts the next one, Cancel stores nothing.
class Tujgyogyszer : public QDialog {
    Q_OBJECT

  public:
    Tujgyogyszer(Session& session, TDMVesp& dataModule, QWidget* parent = nullptr);

    // Starts a new medication of the patient.
    void begin(int betegAz);
    // begin() and the modal window; Accepted after OK.
    int showModal(int betegAz);

    DrugNameEdit* drugName() const { return txtGyogysznev_; }

  signals:
    // A dosage row was stored: the patient window refills its medication list.
    void medicationStored();

  private:
    bool store();
    void restart();

    Session& session_;
    TDMVesp& data_;
    int betegAz_ = -1;
    DrugNameEdit* txtGyogysznev_;
    QLineEdit* txtHanyszor_;
    QLineEdit* txtDozis_;
    QPushButton* btnOK_;
    QPushButton* btnCancel_;
    QPushButton* btnNew_;
};

} // namespace diurna
