#pragma once

#include "exchange/mail/PreparedLetter.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace diurna {

class AttachmentList;
struct Session;

// The compose window of the desktop mail client: the prepared letter to read over and change,
// then Send hands it to the mail client's own compose window (Thunderbird, Evolution or KMail
// when installed, else through xdg-email). The window stays open after Send; closing it clears
// every field.
class TfrmOutlook : public QDialog {
    Q_OBJECT

  public:
    explicit TfrmOutlook(Session& session, QWidget* parent = nullptr);

    // Fills the fields from the letter and shows the window modally.
    void open(const PreparedLetter& letter);

    // What the fields hold, as it goes to the mail client (copy recipients joined with ";").
    PreparedLetter letter() const;

  protected:
    void done(int result) override;

  private:
    void btnConnectClick();

    Session& session_;
    QLineEdit* editTo_;
    QLineEdit* editCC_;
    QLineEdit* editSubject_;
    AttachmentList* attachments_;
    QPlainTextEdit* mMessage_;
    QPushButton* btnConnect_;
    QPushButton* btnCancel_;
    QList<QWidget*> captions_;
};

} // namespace diurna
