#pragma once

#include "analysis/PrintQueue.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace diurna {

class TDMVesp;
struct Session;

// The removal dialog of a print queue (TprintdelVG, TprintdelKG, TprintdelHG by its queue):
// "Delete all", or the number of the page (of the histogram) to remove. A number that is not
// one of a queued page shows the invalid-number message and keeps the dialog open with the
// queue untouched.
class TprintdelDialog : public QDialog {
    Q_OBJECT

  public:
    // The number field takes at most this many digits.
    static constexpr int kNumberLength = 3;

    TprintdelDialog(const Session& session, TDMVesp& dataModule, PrintQueueKind kind,
                    QWidget* parent = nullptr);

    // Clears the box and the field and runs the dialog; Accepted when something was removed
    // (or "Delete all" was chosen).
    int showModal();

  private:
    void btnOkClick();

    const Session& session_;
    TDMVesp& data_;
    PrintQueueKind kind_;
    QCheckBox* cbAll_;
    QLabel* lblNumber_;
    QLineEdit* txtNumber_;
    QPushButton* btnOk_;
    QPushButton* btnCancel_;
};

} // namespace diurna
