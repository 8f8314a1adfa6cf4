#pragma once

#include "frame/IdentityInput.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace diurna {

struct Session;

// The user identity window: who sends exchange files, to whom, and where they are kept. It
// writes section [ID] of the configuration. Created once and reused; it reads its fields from
// the configuration each time it opens.
class IdentityWindow : public QDialog {
    Q_OBJECT

  public:
    // Which buttons the caller offers: the first start OK alone, the settings window OK and
    // Cancel, the sending of an examination Next and Cancel.
    enum class Purpose { FirstUse, Settings, Sending };
    enum class Outcome { Ok, Next, Cancelled };

    explicit IdentityWindow(Session& session, QWidget* parent = nullptr);

    // Modal; the fields are stored for Ok and Next.
    Outcome open(Purpose purpose);

    // What the window holds now (for the caller of Next and for tests).
    IdentityFields fields() const;

  private:
    void load();
    void updateButtons();
    void chooseFolder();
    void finish(Outcome outcome);

    Session& session_;
    QLineEdit* name_;
    QLineEdit* id_;
    QLineEdit* emailTo_;
    QLineEdit* emailCC_;
    QLineEdit* email_;
    QLineEdit* vsfDir_;
    QPushButton* browse_;
    QPushButton* ok_;
    QPushButton* next_;
    QPushButton* cancel_;
    QString emailSign_;
    Outcome outcome_ = Outcome::Cancelled;
};

} // namespace diurna
