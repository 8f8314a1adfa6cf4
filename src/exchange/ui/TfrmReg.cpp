/*
 * An own mailer window that sends a prepared letter through SMTP with a BackgroundMailer. open
 * fills the sender, recipient and letter fields from the letter and the settings, then runs the
 * dialog modally. Send checks the recipient, the attachments, the outgoing mail, the SMTP account
 * and the composed message in turn. If all pass, it starts the mailer and closes the window, while
 * the mailer keeps working. The mailer's connected, failed and finished signals drive the later
 * dialogs and a tray icon shown during sending. done emits closed, which the dispatcher uses to
 * forget its exchange file.
 */
#include "exchange/ui/TfrmReg.h"

#include "database/ui/DesignText.h"
#include "exchange/mail/OutgoingMail.h"
#include "exchange/mail/SmtpAccount.h"
#include "exchange/ui/AttachmentList.h"
#include "exchange/ui/LetterForm.h"
#include "exchange/ui/MailWindowFields.h"
#include "frame/BrandPictures.h"
#include "frame/Session.h"
#include "frame/ui/Dialogs.h"
#include "frame/ui/Mnemonics.h"

#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSystemTrayIcon>
#include <QVBoxLayout>

namespace diurna {

TfrmReg::TfrmReg(Session& session, QWidget* parent)
    : QDialog(parent), session_(session), txtNev_(new QLineEdit(this)), lbAz_(new QLabel(this)),
      txtAz_(new QLineEdit(this)), txtUEmail_(new QLineEdit(this)), lbSMTP_(new QLabel(this)),
      txtSMTP_(new QLineEdit(this)), txtAddress_(new QLineEdit(this)), txtCC_(new QLineEdit(this)),
      txtSubject_(new QLineEdit(this)),
      lbAtt_(
          new AttachmentList(session, QStringLiteral("lbAtt"), QStringLiteral("btnRemove"), this)),
      mMessage_(new QPlainTextEdit(this)),
      btnConnect_(new QPushButton(session.text(498, "Send e-mail"), this)),
      btnCancel_(new QPushButton(session.text(508, "Cancel"), this)) {
    setObjectName(QStringLiteral("TfrmReg"));
    setWindowTitle(session.text(498, "Send e-mail"));
    // One table sets the object names and length limits of all seven line edits.
    const struct {
        QLineEdit* edit;
        const char* name;
        int limit;
    } edits[] = {
        {txtNev_, "txtNev", kSenderNameLimit},           {txtAz_, "txtAz", kSenderNameLimit},
        {txtUEmail_, "txtUEmail", kSenderAddressLimit},  {txtSMTP_, "txtSMTP", kSenderAddressLimit},
        {txtAddress_, "txtAddress", kAddressFieldLimit}, {txtCC_, "txtCC", kAddressFieldLimit},
        {txtSubject_, "txtSubject", kSubjectLimit}};
    for (const auto& e : edits) {
        e.edit->setObjectName(QLatin1String(e.name));
        e.edit->setMaxLength(e.limit);
    }
    mMessage_->setObjectName(QStringLiteral("mMessage"));
    mMessage_->setTabChangesFocus(true);
    btnConnect_->setObjectName(QStringLiteral("btnConnect"));
    btnCancel_->setObjectName(QStringLiteral("btnCancel"));
    btnConnect_->setDefault(true);
    btnCancel_->setAutoDefault(false);
    connect(btnConnect_, &QPushButton::clicked, this, &TfrmReg::btnConnectClick);
    connect(btnCancel_, &QPushButton::clicked, this, &QDialog::reject);
    // Only edits to the ID, address and server fields refresh Send. textEdited fires on typing,
    // not on open's setText.
    for (QLineEdit* edit : {txtAz_, txtAddress_, txtSMTP_})
        connect(edit, &QLineEdit::textEdited, this, &TfrmReg::updateConnect);

    // buildSettings runs before layOutLetter, so captions_ lists the settings captions ahead of
    // the letter's.
    QGroupBox* settings = buildSettings();
    auto* form = new QFormLayout;
    QHBoxLayout* buttons =
        layOutLetter(session, this, form, {txtAddress_, txtCC_, txtSubject_, lbAtt_, mMessage_}, 27,
                     btnConnect_, btnCancel_, captions_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(settings);
    layout->addLayout(form, 1);
    layout->addLayout(buttons);
    setMinimumSize(600, 540);
    giveMnemonics(captions_ + QList<QWidget*>{lbAtt_->addButton(), lbAtt_->removeButton(),
                                              btnConnect_, btnCancel_});

    // mailer_ is a member, so its signals still reach this window after it has closed; the
    // handlers show their dialogs then.
    connect(&mailer_, &BackgroundMailer::connected, this, &TfrmReg::mailerConnected);
    connect(&mailer_, &BackgroundMailer::failed, this, &TfrmReg::mailerFailed);
    connect(&mailer_, &BackgroundMailer::finished, this, &TfrmReg::mailerFinished);
}

TfrmReg::~TfrmReg() = default;

QGroupBox* TfrmReg::buildSettings() {
    auto* box = new QGroupBox(session_.text(499, "Email settings"), this);
    box->setObjectName(QStringLiteral("gbSettings"));
    auto* form = new QFormLayout(box);
    // Each caption's text is fitted to its design string by windowCaption. The caption joins
    // captions_ for the mnemonics.
    auto addRow = [&](QLabel* label, int number, const char* design, QLineEdit* field) {
        label->setText(windowCaption(session_, number, design));
        label->setBuddy(field);
        form->addRow(label, field);
        captions_ << label;
    };
    addRow(new QLabel(box), 518, "User name__________________", txtNev_);
    addRow(lbAz_, 519, "User ID____________________", txtAz_);
    addRow(new QLabel(box), 521, "User e-mail________________", txtUEmail_);
    addRow(lbSMTP_, 520, "SMTP server________________", txtSMTP_);
    // The user ID and the server come from the configuration and are not edited here.
    for (QWidget* hidden : std::initializer_list<QWidget*>{lbAz_, txtAz_, lbSMTP_, txtSMTP_}) {
        hidden->setVisible(false);
        // Hidden captions are taken out of captions_, so they are left out of the mnemonics.
        captions_.removeAll(hidden);
    }
    // setRowVisible hides the whole form row, spacing included, which hiding the widgets alone
    // does not do.
    form->setRowVisible(txtAz_, false);
    form->setRowVisible(txtSMTP_, false);
    return box;
}

// The ID and the server come from the program settings; everything else comes from the letter.
// Send is enabled again, because typing during an earlier opening may have turned it off.
void TfrmReg::open(const PreparedLetter& letter) {
    const ProgramSettings& values = session_.settings.values();
    txtNev_->setText(letter.senderName);
    txtAz_->setText(values.identity.id);
    txtUEmail_->setText(letter.senderAddress);
    txtAddress_->setText(letter.to);
    txtCC_->setText(letter.cc);
    txtSMTP_->setText(values.email.smtp);
    txtSubject_->setText(letter.subject);
    lbAtt_->setFiles(letter.attachments);
    // The body is appended to the message box, which done has emptied.
    mMessage_->setPlainText(mMessage_->toPlainText() + letter.body);
    btnConnect_->setEnabled(true);
    txtAddress_->setFocus();
    exec();
}

// Only the attachments and the message are cleared. The sender, address and subject fields keep
// their text until the next open overwrites them. closed is emitted after the dialog has closed.
void TfrmReg::done(int result) {
    lbAtt_->clear();
    mMessage_->clear();
    QDialog::done(result);
    emit closed();
}

// Typing in the server field also requires a non-empty ID and server; typing in the address or ID
// field checks only the recipient, with spaces trimmed. For example, with a typed address and an
// empty server, editing the address enables Send, but editing the server disables it.
void TfrmReg::updateConnect() {
    const bool to = !txtAddress_->text().trimmed().isEmpty();
    if (sender() == txtSMTP_)
        btnConnect_->setEnabled(to && !txtAz_->text().isEmpty() && !txtSMTP_->text().isEmpty());
    else
        btnConnect_->setEnabled(to);
}

void TfrmReg::btnConnectClick() {
    // A whitespace-only address is refused, the same test updateConnect makes.
    if (txtAddress_->text().trimmed().isEmpty()) {
        dialogs().warn(session_.text(515, "Please enter the recipient's e-mail address."));
        txtAddress_->setFocus();
        return;
    }
    // Only one letter is sent at a time: while the mailer is busy, a new one is refused before
    // anything else is checked.
    if (mailer_.busy()) {
        dialogs().warn(session_.text(
            517, "An e-mail is still being sent. Please wait until it has finished."));
        return;
    }
    if (startSending())
        accept();
}

// Each check in turn shows its own dialog on failure and returns false, which leaves the window
// open with the fields intact.
bool TfrmReg::startSending() {
    const TextLookup texts = [this](int number, const char* english) {
        return session_.text(number, english);
    };
    // Every listed file goes with the letter; one that is gone stops it before anything is
    // sent, rather than the letter leaving without it.
    for (const QString& file : lbAtt_->files()) {
        if (!QFileInfo(file).isFile()) {
            dialogs().message({session_.text(304, "Attachment not found."), file},
                              MessageKind::Warning, DialogButton::Ok);
            return false;
        }
    }
    PreparedLetter letter;
    letter.senderName = txtNev_->text();
    letter.senderAddress = txtUEmail_->text();
    letter.to = txtAddress_->text();
    letter.cc = txtCC_->text();
    letter.subject = txtSubject_->text();
    letter.attachments = lbAtt_->files();
    letter.body = mMessage_->toPlainText();
    auto mail = outgoingMail(letter, texts);
    if (!mail) {
        dialogs().warn(mail.error());
        return false;
    }
    // The settings' mail section is copied and only its server is replaced by the field's text, so
    // the saved settings stay unchanged.
    ProgramSettings::Email email = session_.settings.values().email;
    email.smtp = txtSMTP_->text();
    auto account = smtpAccountFrom(email, texts);
    if (!account) {
        dialogs().error(account.error());
        return false;
    }
    // The message is dated at the moment it is composed.
    auto message = composeMimeMessage(mail->message, QDateTime::currentDateTime(), texts);
    if (!message) {
        dialogs().error(message.error());
        return false;
    }
    // A refused start is reported as a sending still in progress.
    if (!mailer_.start(*account, mail->envelope, *message, texts)) {
        dialogs().warn(session_.text(1211, "...a sending is still in progress!"));
        return false;
    }
    return true;
}

// The mailer waits after connecting; proceed is called only once the information dialog has
// returned.
void TfrmReg::mailerConnected() {
    showTrayIcon();
    dialogs().inform(
        session_.text(510, "Connected to the mail server. Click OK to send the e-mail."));
    mailer_.proceed();
}

void TfrmReg::mailerFailed(const QString& why) {
    dialogs().error(why);
}

// The closing line is shown whether or not the mail went, and the tray icon is hidden afterwards.
void TfrmReg::mailerFinished(bool sent) {
    QStringList lines;
    if (sent)
        lines << session_.text(512, "The e-mail has been sent.");
    lines << session_.text(316, "The connection to the mail server has been closed.");
    dialogs().message(lines, MessageKind::Information, DialogButton::Ok);
    removeTrayIcon();
}

void TfrmReg::showTrayIcon() {
    // Without a system tray nothing is shown, and tray_ stays null for removeTrayIcon.
    if (!QSystemTrayIcon::isSystemTrayAvailable())
        return;
    // The icon is created once and reused, with this window as its parent.
    if (!tray_) {
        tray_ = new QSystemTrayIcon(QIcon(QPixmap::fromImage(programIcon())), this);
        tray_->setObjectName(QStringLiteral("trayIcon"));
        // Activating the icon raises the window only while it is visible; after Send has closed
        // it, a click does nothing.
        connect(tray_, &QSystemTrayIcon::activated, this, [this] {
            if (isVisible()) {
                raise();
                activateWindow();
            }
        });
    }
    tray_->setToolTip(session_.text(1223, "ABPM sending..."));
    tray_->show();
}

// The icon is hidden, not deleted, so the next send reuses it.
void TfrmReg::removeTrayIcon() {
    if (tray_)
        tray_->hide();
}

} // namespace diurna
