// diurna-cli send: Save and Send without windows, for practice systems that send results in a
// batch. The letter goes through the configured SMTP account (the own mailer's way).

#include "app/cli/Commands.h"
#include "database/DataModule.h"
#include "exchange/SaveExaminationFiles.h"
#include "exchange/StandardReport.h"
#include "exchange/mail/MimeMessage.h"
#include "exchange/mail/OutgoingMail.h"
#include "exchange/mail/SmtpAccount.h"
#include "exchange/mail/SmtpTransfer.h"
#include "frame/ProgramSettings.h"

#include <QDateTime>

namespace diurna::cli {
namespace {

const char* kSendUsage = "diurna-cli [--home DIR] send --exam VIZSAZ";
constexpr int kOwnMailer = 2;

// Everything Save and Send needs of the configuration, or what to set.
Outcome readyToSend(const ProgramSettings& settings) {
    if (settings.email.method != kOwnMailer)
        return Failure{QStringLiteral("[EMAIL] Email is %1: set it to 2 (the program's own SMTP "
                                      "mailer) to send from the command line")
                           .arg(settings.email.method)};
    const QStringList missing = identityMissingForSending(settings.identity);
    if (!missing.isEmpty()) {
        QStringList keys;
        for (const QString& key : missing)
            keys << QStringLiteral("[ID] ") + key;
        return Failure{QStringLiteral("set %1 first (VSFDir an existing folder)")
                           .arg(keys.join(QStringLiteral(", ")))};
    }
    return succeeded();
}

} // namespace

int runSend(CliContext& context) {
    QStringList args = context.args;
    const auto exam = takeOption(args, QStringLiteral("--exam"));
    bool numeric = false;
    const int vizsAz = exam ? exam->toInt(&numeric) : 0;
    if (!args.isEmpty() || !numeric || vizsAz <= 0)
        return usage(QString::fromLatin1(kSendUsage));
    const auto configuration = context.configuration();
    if (!configuration)
        return fail(configuration.error());
    const ProgramSettings settings = loadProgramSettings(*configuration);
    const TextLookup texts = englishTexts();
    if (const Outcome ready = readyToSend(settings); !ready)
        return fail(ready.error());
    const auto account = smtpAccountFrom(settings.email, texts);
    if (!account)
        return fail(account.error());
    const auto body = readLetterBody(configuration->home());
    if (!body)
        return fail(body.error());
    // The addresses are checked before any file is written.
    if (const auto check = outgoingMail(prepareLetter(settings, {}, {}), texts); !check)
        return fail(check.error());

    auto database = TDMVesp::open(configuration->home(), settings);
    if (!database)
        return fail(database.error());
    const TDMVesp& db = **database;
    const Session session = languageSession(configuration->home(), *configuration);
    const std::optional<ExaminationToSave> examination = examinationToSave(db, vizsAz);
    if (!examination)
        return fail(QStringLiteral("There is no examination %1.").arg(vizsAz));
    const auto saved =
        SaveExaminationFiles(db, settings, settings.identity.vsfDir, *examination,
                             standardReportWriter(session, db), wallClockTime(), texts);
    if (!saved)
        return fail(saved.error());
    printLine(saved->exchangeFile);
    printLine(saved->reportFile);
    if (!saved->reportFailure.isEmpty())
        std::fprintf(stderr,
                     "diurna-cli: the report was not written (%s); the letter goes "
                     "without it\n",
                     saved->reportFailure.toUtf8().constData());

    const int number = examinationNumber(db, vizsAz);
    const PreparedLetter letter = prepareLetter(
        settings, texts(514, "ABPM examination"),
        {examination->patientText, number, saved->exchangeFile, saved->reportFile, *body});
    const auto mail = outgoingMail(letter, texts);
    if (!mail)
        return fail(mail.error());
    const auto message = composeMimeMessage(mail->message, QDateTime::currentDateTime(), texts);
    if (!message)
        return fail(message.error());
    const Outcome sent = transferMail(*account, mail->envelope, *message, {}, texts);
    if (!sent)
        return fail(sent.error());
    printLine(QStringLiteral("sent"));
    return kExitDone;
}

} // namespace diurna::cli
