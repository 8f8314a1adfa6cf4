/*
 * Turns a saved examination into a prepared letter and routes it by method number. Method 0 hands
 * the letter straight to the desktop client through xdg-email, 1 opens the TfrmOutlook compose
 * window, and any other number opens the TfrmReg mailer window. SendExchangeMail stores the
 * export's file names first, so that letter() can attach them. The TfrmReg window's closed signal
 * clears the stored exchange file again. Both windows are created once in the constructor and
 * reused for every letter.
 */
#include "exchange/ui/MailDispatch.h"

#include "exchange/mail/DesktopMailCommand.h"
#include "exchange/mail/MailClientLaunch.h"
#include "exchange/ui/TfrmOutlook.h"
#include "exchange/ui/TfrmReg.h"
#include "frame/Session.h"
#include "frame/ui/Dialogs.h"

namespace diurna {

MailDispatch::MailDispatch(Session& session, QWidget* parent)
    : session_(session), outlook_(std::make_unique<TfrmOutlook>(session, parent)),
      mailer_(std::make_unique<TfrmReg>(session, parent)) {
    // The lambda uses this. Its context object is the mailer window, which mailer_ owns, so the
    // connection goes away together with the window when this object is destroyed.
    QObject::connect(mailer_.get(), &TfrmReg::closed, mailer_.get(),
                     [this] { exchangeFile_.clear(); });
}

MailDispatch::~MailDispatch() = default;

// The body file is read only when withBody is set. If the read fails, the error is shown and the
// letter goes on with an empty body instead of being abandoned. The attachments come from
// exchangeFile_ and reportFile_, so those must be set before this is called.
PreparedLetter MailDispatch::letter(const Examination& examination, bool withBody) const {
    QString body;
    if (withBody) {
        auto read = readLetterBody(session_.home);
        if (read)
            body = *read;
        else
            dialogs().error(read.error());
    }
    return prepareLetter(
        session_.settings.values(), session_.text(514, "ABPM examination"),
        {examination.patientText, examination.number, exchangeFile_, reportFile_, body});
}

void MailDispatch::SendExchangeMail(int method, const QString& exchangeFile,
                                    const QString& reportFile, const Examination& examination) {
    exchangeFile_ = exchangeFile;
    reportFile_ = reportFile;
    // Method 0 leaves the body out. Method 1 and every other value, negative ones included, read
    // it in.
    switch (method) {
    case 0:
        sendThroughDesktopClient(letter(examination, false));
        break;
    case 1:
        outlook_->open(letter(examination, true));
        break;
    default:
        mailer_->open(letter(examination, true));
        break;
    }
}

// Does nothing but warn when the recipients are unusable. Otherwise it returns right after the
// launch, and the callbacks report the client's exit or a failed start later.
void MailDispatch::sendThroughDesktopClient(const PreparedLetter& letter) {
    if (!recipientsUsable(letter)) {
        dialogs().warn(session_.text(309, "Invalid recipients."));
        return;
    }
    Session& session = session_;
    launchMailClient(xdgEmailCommand(letter, false),
                     {{},
                      [this, &session](int exitCode) {
                          // A zero from xdgEmailFailureMessage means this exit code needs no
                          // message. Any other value is the number of the text to show.
                          if (const int message = xdgEmailFailureMessage(exitCode))
                              dialogs().error(session.text(message, "Sending the e-mail failed."));
                          // The hook runs after any error dialog, and only when a caller has set
                          // it.
                          if (desktopClientEnded)
                              desktopClientEnded(exitCode);
                      },
                      [&session] {
                          dialogs().error(
                              session.text(1210, "The desktop's mail program could not be "
                                                 "started (xdg-email, of xdg-utils, is needed)."));
                      }});
}

} // namespace diurna
