#pragma once

#include "exchange/mail/BackgroundMailer.h"
#include "exchange/mail/PreparedLetter.h"

#include <QDialog>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSystemTrayIcon;

namespace diurna {

class AttachmentList;
struct Session;

// The own mailer: the prepared letter to read over and change, then Connect+Send sends it over
// SMTP ([EMAIL] of the configuration) on a thread of its own and closes the window. While the
// connection stands, an icon in the desktop's notification area (where it has one) says so;
// once the server is ready the user confirms the sending (message 510), and message 316 tells
// when the connection is closed again. A second letter waits until the first is through
// (message 517). Closing the window clears the attachments and the body.
class TfrmReg : public QDialog {
    Q_OBJECT

  public:
    explicit TfrmReg(Session& session, QWidget* parent = nullptr);
    ~TfrmReg() override;

    // Fills the fields from the letter and shows the window modally.
    void open(const PreparedLetter& letter);

    BackgroundMailer& mailer() { return mailer_; }

  signals:
    // The window has closed: the dispatch forgets its exchange file.
    void closed();

  protected:
    void done(int result) override;

  private:
    QGroupBox* buildSettings();
    void updateConnect();
    void btnConnectClick();
    bool startSending();
    void mailerConnected();
    void mailerFailed(const QString& why);
    void mailerFinished(bool sent);
    void showTrayIcon();
    void removeTrayIcon();

    Session& session_;
    QLineEdit* txtNev_;
    QLabel* lbAz_;
    QLineEdit* txtAz_;
    QLineEdit* txtUEmail_;
    QLabel* lbSMTP_;
    QLineEdit* txtSMTP_;
    QLineEdit* txtAddress_;
    QLineEdit* txtCC_;
    QLineEdit* txtSubject_;
    AttachmentList* lbAtt_;
    QPlainTextEdit* mMessage_;
    QPushButton* btnConnect_;
    QPushButton* btnCancel_;
    QList<QWidget*> captions_;
    QSystemTrayIcon* tray_ = nullptr;
    BackgroundMailer mailer_;
};

} // namespace diurna
