#pragma once

#include "exchange/mail/PreparedLetter.h"

#include <QString>
#include <functional>
#include <memory>

class QWidget;

namespace diurna {

class TfrmOutlook;
class TfrmReg;
struct Session;

// The e-mail dispatch of a saved examination: the prepared letter handed to the way
// [EMAIL] Email names: 0 the desktop's mail client (xdg-email), 1 the compose window, 2 the
// own mailer window. Owns the two windows, which live as long as it does.
class MailDispatch {
  public:
    explicit MailDispatch(Session& session, QWidget* parent = nullptr);
    ~MailDispatch();
    MailDispatch(const MailDispatch&) = delete;
    MailDispatch& operator=(const MailDispatch&) = delete;

    // What the letter says of the examination; the attachments are the files of the last
    // export (either left out when its name is empty).
    struct Examination {
        QString patientText;
        int number = 0; // VizsNev
    };

    // Prepares the letter and runs the method. Method 0 returns once the mail client is on its
    // way (its failure is shown when it ends); 1 and 2 when their window has closed (the own
    // mailer may still be sending then).
    void SendExchangeMail(int method, const QString& exchangeFile, const QString& reportFile,
                          const Examination& examination);

    TfrmOutlook& outlookWindow() { return *outlook_; }
    TfrmReg& mailerWindow() { return *mailer_; }

    // Told when the desktop's mail client started for method 0 has ended, with its exit code
    // (after any message about it).
    std::function<void(int exitCode)> desktopClientEnded;

    // The files of the last export, until the next one (the own mailer's closing forgets the
    // exchange file).
    QString lastExchangeFile() const { return exchangeFile_; }
    QString lastReportFile() const { return reportFile_; }

  private:
    PreparedLetter letter(const Examination& examination, bool withBody) const;
    void sendThroughDesktopClient(const PreparedLetter& letter);

    Session& session_;
    std::unique_ptr<TfrmOutlook> outlook_;
    std::unique_ptr<TfrmReg> mailer_;
    QString exchangeFile_;
    QString reportFile_;
};

} // namespace diurna
