#pragma once

#include "database/records/MedicationItem.h"

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace diurna {

class TDMVesp;
struct Session;

// The edit-medication window of one list item: OK stores its dose and times a day and the drug's
// name (for every patient who takes it); the delete button, also Escape, deletes the item.
class Tujgymodos : public QDialog {
    Q_OBJECT

  public:
    Tujgymodos(Session& session, TDMVesp& dataModule, QWidget* parent = nullptr);

    void begin(const MedicationItem& item);
    // begin() and the modal window; Accepted after OK or delete.
    int showModal(const MedicationItem& item);

  signals:
    // The item was changed or deleted: the patient window refills its medication list.
    void medicationChanged();

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void btnOKClick();
    void btnDeleteClick();

    Session& session_;
    TDMVesp& data_;
    MedicationItem item_;
    QLineEdit* txtGyogysznev_;
    QLineEdit* txtHanyszor_;
    QLineEdit* txtDozis_;
    QPushButton* btnOK_;
    QPushButton* btnDelete_;
};

} // namespace diurna
