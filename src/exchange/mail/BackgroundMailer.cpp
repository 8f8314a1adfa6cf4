/*
 * Runs one SMTP transfer at a time on a std::thread that the mailer owns. start() claims busy_
 * atomically, joins any finished thread and resets the cancel and proceed flags before it launches
 * run(). run() gives transferMail a connected hook that emits connected() and blocks on the
 * condition variable until proceed() or cancel() wakes it. busy_ is cleared before the closing
 * signals are emitted.
 */
#include "exchange/mail/BackgroundMailer.h"

namespace diurna {

BackgroundMailer::BackgroundMailer(QObject* parent) : QObject(parent) {}

BackgroundMailer::~BackgroundMailer() {
    cancel();
    if (thread_.joinable())
        thread_.join();
}

bool BackgroundMailer::start(const SmtpAccount& account, const MailEnvelope& envelope,
                             QByteArray message, const TextLookup& texts) {
    bool idle = false;
    // Only the caller that turns busy_ from false to true goes on; any other start in the meantime
    // returns false.
    if (!busy_.compare_exchange_strong(idle, true))
        return false;
    // The previous thread has said all it had to say; only its end is left to collect.
    if (thread_.joinable())
        thread_.join();
    cancel_ = false;
    {
        const std::lock_guard lock(mutex_);
        // proceed_ is reset under the same mutex the waiting thread reads it under.
        proceed_ = false;
    }
    thread_ =
        std::thread(&BackgroundMailer::run, this, account, envelope, std::move(message), texts);
    return true;
}

void BackgroundMailer::proceed() {
    {
        const std::lock_guard lock(mutex_);
        proceed_ = true;
    }
    goAhead_.notify_all();
}

void BackgroundMailer::cancel() {
    cancel_ = true;
    goAhead_.notify_all();
}

bool BackgroundMailer::waitForGoAhead() {
    emit connected();
    std::unique_lock lock(mutex_);
    // The predicate covers spurious wakeups, and also a proceed() or cancel() that came before the
    // wait began.
    goAhead_.wait(lock, [this] { return proceed_ || cancel_.load(); });
    // When both are set, cancel wins over proceed.
    return proceed_ && !cancel_.load();
}

void BackgroundMailer::run(SmtpAccount account, MailEnvelope envelope, QByteArray message,
                           TextLookup texts) {
    SmtpTransferHooks hooks;
    hooks.connected = [this] { return waitForGoAhead(); };
    hooks.cancel = &cancel_;
    const Outcome sent = transferMail(account, envelope, message, hooks, texts);
    // This copy of the password is overwritten once the transfer is over.
    account.password.fill(QLatin1Char('\0'));
    // busy_ is cleared before the signals, so a slot may start the next letter; that start then
    // joins this thread.
    busy_ = false;
    if (!sent)
        emit failed(sent.error());
    emit finished(bool(sent));
}

} // namespace diurna
