#pragma once

#include "database/Row.h"
#include "database/ui/FieldBinding.h"

#include <QDialog>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace diurna {

class TDMVesp;
struct Session;

// The physician details window: a new physician (mode 1) or the current one (mode 2). OK stores
// the row and makes the physician current; Cancel drops the edits.
class Torvosadatok : public QDialog {
    Q_OBJECT

  public:
    enum Mode { NewPhysician = 1, EditPhysician = 2 };

    Torvosadatok(Session& session, TDMVesp& dataModule, QWidget* parent = nullptr);

    // Fills the window for the mode; false when there is no current physician to edit.
    bool begin(int mode);
    // begin() and the modal window; Accepted when the physician was stored.
    int showModal(int mode);

    int mode() const { return mode_; }

  signals:
    // A new physician has been stored (the physician list enables its commands).
    void physicianStored();

  private:
    void btnOKClick();

    Session& session_;
    TDMVesp& data_;
    FieldBinding fields_;
    Row physician_;
    int mode_ = EditPhysician;
    QLineEdit* txtVezetekNev_;
    QPushButton* btnOK_;
    QPushButton* btnCancel_;
};

} // namespace diurna
