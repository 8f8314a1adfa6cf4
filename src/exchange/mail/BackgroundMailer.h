#pragma once

#include "exchange/ExchangeTexts.h"
#include "exchange/mail/SmtpAccount.h"
#include "exchange/mail/SmtpTransfer.h"

#include <QByteArray>
#include <QObject>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace diurna {

// The own mailer's sending on a thread of its own, one letter at a time: the window that
// starts it stays responsive and may close. Once the server is ready for the message,
// connected() asks the user's go-ahead (proceed()); then the message goes, and finished() comes
// last whatever happened, after failed() when it went wrong. The signals arrive on the thread
// the mailer lives on.
class BackgroundMailer : public QObject {
    Q_OBJECT

  public:
    explicit BackgroundMailer(QObject* parent = nullptr);
    // Gives up a sending still under way and waits for its thread.
    ~BackgroundMailer() override;

    // From Connect+Send until the connection is closed.
    bool busy() const { return busy_.load(); }

    // Starts the sending; false, and nothing started, while another is still busy.
    bool start(const SmtpAccount& account, const MailEnvelope& envelope, QByteArray message,
               const TextLookup& texts);
    // The user's go-ahead after connected().
    void proceed();
    // Ends the session without sending (as soon as the line allows).
    void cancel();

  signals:
    void connected();
    void failed(const QString& why);
    void finished(bool sent);

  private:
    void run(SmtpAccount account, MailEnvelope envelope, QByteArray message, TextLookup texts);
    bool waitForGoAhead();

    std::atomic<bool> busy_{false};
    std::atomic<bool> cancel_{false};
    std::mutex mutex_;
    std::condition_variable goAhead_;
    bool proceed_ = false;
    std::thread thread_;
};

} // namespace diurna
