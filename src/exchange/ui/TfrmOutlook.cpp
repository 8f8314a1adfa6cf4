/*
 * The compose window for the desktop mail client. open fills the fields from a prepared letter and
 * runs the dialog modally. Send reads the fields back through letter() and hands them to a
 * mail-client command, and done clears every field when the window closes. The layout is shared
 * with the own mailer window through layOutLetter. Send does not close the window, so the same
 * letter can be handed over again until Cancel.
 */
#include "exchange/ui/TfrmOutlook.h"

#include "database/ui/DesignText.h"
#include "exchange/mail/AddressList.h"
#include "exchange/mail/DesktopMailCommand.h"
#include "exchange/mail/MailClientLaunch.h"
#include "exchange/ui/AttachmentList.h"
#include "exchange/ui/LetterForm.h"
#include "exchange/ui/MailWindowFields.h"
#include "frame/Session.h"
#include "frame/ui/Dialogs.h"
#include "frame/ui/Mnemonics.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace diurna {

// The attachment list is given the object names for its list and its remove button.
TfrmOutlook::TfrmOutlook(Session& session, QWidget* parent)
    : QDialog(parent), session_(session), editTo_(new QLineEdit(this)),
      editCC_(new QLineEdit(this)), editSubject_(new QLineEdit(this)),
      attachments_(new AttachmentList(session, QStringLiteral("ListBox1"),
                                      QStringLiteral("btnDelete"), this)),
      mMessage_(new QPlainTextEdit(this)),
      btnConnect_(new QPushButton(session.text(498, "Send e-mail"), this)),
      btnCancel_(new QPushButton(session.text(508, "Cancel"), this)) {
    setObjectName(QStringLiteral("TfrmOutlook"));
    setWindowTitle(session.text(498, "Send e-mail"));
    editTo_->setObjectName(QStringLiteral("EditTo"));
    editCC_->setObjectName(QStringLiteral("EditCC"));
    editSubject_->setObjectName(QStringLiteral("EditSubject"));
    mMessage_->setObjectName(QStringLiteral("mMessage"));
    btnConnect_->setObjectName(QStringLiteral("btnConnect"));
    btnCancel_->setObjectName(QStringLiteral("btnCancel"));
    // setMaxLength also truncates text set by open, so a prepared address or subject longer than
    // the limit arrives cut.
    editTo_->setMaxLength(kAddressFieldLimit);
    editCC_->setMaxLength(kAddressFieldLimit);
    editSubject_->setMaxLength(kSubjectLimit);
    // Tab moves the focus out of the message instead of typing a tab character.
    mMessage_->setTabChangesFocus(true);
    btnConnect_->setDefault(true);
    btnCancel_->setAutoDefault(false);
    connect(btnConnect_, &QPushButton::clicked, this, &TfrmOutlook::btnConnectClick);
    connect(btnCancel_, &QPushButton::clicked, this, &QDialog::reject);

    auto* form = new QFormLayout;
    // 20 is the caption design width in characters. captions_ receives the caption labels in form
    // order, for the mnemonics.
    QHBoxLayout* buttons =
        layOutLetter(session, this, form, {editTo_, editCC_, editSubject_, attachments_, mMessage_},
                     20, btnConnect_, btnCancel_, captions_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form, 1);
    layout->addLayout(buttons);
    setMinimumSize(560, 460);
    giveMnemonics(captions_ + QList<QWidget*>{attachments_->addButton(),
                                              attachments_->removeButton(), btnConnect_,
                                              btnCancel_});
}

void TfrmOutlook::open(const PreparedLetter& letter) {
    editTo_->setText(letter.to);
    editCC_->setText(letter.cc);
    editSubject_->setText(letter.subject);
    attachments_->setFiles(letter.attachments);
    // The body is appended to whatever the message box holds. done clears the box on every close,
    // so it starts out empty.
    mMessage_->setPlainText(mMessage_->toPlainText() + letter.body);
    editTo_->setFocus();
    exec();
}

PreparedLetter TfrmOutlook::letter() const {
    PreparedLetter letter;
    letter.to = editTo_->text();
    // Only the CC line goes through joinedAddresses; To is passed as typed.
    letter.cc = joinedAddresses(editCC_->text());
    letter.subject = editSubject_->text();
    letter.attachments = attachments_->files();
    letter.body = mMessage_->toPlainText();
    return letter;
}

// Clearing here covers Cancel, Escape and the close button alike.
void TfrmOutlook::done(int result) {
    editTo_->clear();
    editCC_->clear();
    editSubject_->clear();
    attachments_->clear();
    mMessage_->clear();
    QDialog::done(result);
}

void TfrmOutlook::btnConnectClick() {
    const PreparedLetter composed = letter();
    if (!recipientsUsable(composed)) {
        dialogs().warn(session_.text(309, "Invalid recipients."));
        editTo_->setFocus();
        return;
    }
    // composeCommand gives nothing when no mail-client command can be built, and then no launch is
    // tried.
    const std::optional<MailCommand> command = composeCommand(composed);
    if (!command) {
        dialogs().error(session_.text(511, "No mail program could be started."));
        return;
    }
    Session& session = session_;
    // The callbacks report the hand-over, an exit whose code maps to a failure text, and a client
    // that could not be started. They capture only the session.
    launchMailClient(
        *command,
        {[&session] {
             dialogs().inform(
                 session.text(509, "The e-mail has been handed over to the mail program."));
         },
         [&session](int exitCode) {
             if (const int message = xdgEmailFailureMessage(exitCode))
                 dialogs().error(session.text(message, "Sending the e-mail failed."));
         },
         [&session] { dialogs().error(session.text(511, "No mail program could be started.")); }});
}

} // namespace diurna
