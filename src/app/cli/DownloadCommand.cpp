// download: the Receive of the main window, without its windows.

#include "app/cli/Commands.h"
#include "app/cli/DeviceSession.h"
#include "database/DataModule.h"
#include "examinations/Receive.h"
#include "frame/WallClock.h"

namespace diurna::cli {
namespace {

const char* kDownloadUsage =
    "diurna-cli [--home DIR] download [PORT] [--patient K --physician K]\n"
    "PORT: --port N (1-30) or --port-path FILE; without either the configured port.\n"
    "Downloads the monitor and stores its measurements with the examination it was programmed\n"
    "for. A monitor that carries no examination of this program becomes a new closed\n"
    "examination of the patient and physician given (else the selected ones). Prints the\n"
    "examination's key (VizsAz) and the number of measurements stored.";

int downloadUsage() {
    return usage(QString::fromLatin1(kDownloadUsage));
}

// Uses the same line format as StderrEvents::systemError, so device warnings and command warnings
// look alike.
void warn(const QString& text) {
    std::fprintf(stderr, "diurna-cli: warning: %s\n", text.toUtf8().constData());
}

// Each nonzero count prints one warning. These counts never change the exit code: the download
// still counts as done.
void warnAboutLeftOut(const StoredDownload& stored) {
    if (stored.dueLater > 0)
        warn(QStringLiteral("%1 measurement(s) dated later than the computer's clock were left "
                            "on the monitor for the next download")
                 .arg(stored.dueLater));
    if (stored.unknownErrorCodes > 0)
        warn(QStringLiteral("%1 failed measurement(s) with an unknown error code were not stored")
                 .arg(stored.unknownErrorCodes));
    if (stored.impossibleDates > 0)
        warn(QStringLiteral("%1 record(s) dated at a time that cannot be were left out")
                 .arg(stored.impossibleDates));
}

} // namespace

int runDownload(CliContext& context) {
    // Works on a copy so that each take removes the options it recognises. Any word left over is a
    // usage error.
    QStringList args = context.args;
    auto target = takeTarget(args);
    if (!target)
        return usage(target.error());
    const auto patientText = takeOption(args, QStringLiteral("--patient"));
    const auto physicianText = takeOption(args, QStringLiteral("--physician"));
    // --patient and --physician must come together or not at all, and no other word may remain.
    if (!args.isEmpty() || patientText.has_value() != physicianText.has_value())
        return downloadUsage();
    std::optional<DownloadFor> given;
    if (patientText) {
        bool patientOk = false;
        bool physicianOk = false;
        // DownloadFor takes the physician first and the patient second. Both conversions run
        // before the check, so both flags are set when it reads them.
        given = DownloadFor{physicianText->toInt(&physicianOk), patientText->toInt(&patientOk)};
        if (!patientOk || !physicianOk)
            return downloadUsage();
    }

    auto configuration = context.configuration();
    if (!configuration)
        return fail(configuration.error());
    Settings settings(std::move(*configuration));
    auto opened = TDMVesp::open(settings.configuration().home(), settings.values());
    if (!opened)
        return fail(opened.error());
    TDMVesp& db = **opened;
    // Given keys are checked against the Beteg and VizsOrv tables before the monitor is contacted,
    // so a wrong key fails without a transfer.
    if (given) {
        if (!db.locateKey(u"Beteg", given->betegAz))
            return fail(QStringLiteral("patient %1 does not exist").arg(given->betegAz));
        if (!db.locateKey(u"VizsOrv", given->vizsOrvAz))
            return fail(QStringLiteral("physician %1 does not exist").arg(given->vizsOrvAz));
    }
    const CurrentSelection selection = db.selection();
    // Without the options, the database's current selection supplies both keys.
    const DownloadFor forWhom = given.value_or(DownloadFor{selection.vizsOrvAz, selection.betegAz});

    // The settings move into the session here, after the database has been opened from them. Do
    // not use settings after this line.
    DeviceSession device(std::move(settings));
    const Received received = receiveExamination(
        db, forWhom, *target,
        [&device](const TransferRequest& request) { return device.transfer(request); },
        wallClockNow);
    // No stored result means the transfer itself failed, and its failure text is appended to the
    // message.
    if (!received.stored)
        return fail(QStringLiteral("the data transfer with the monitor failed: ") +
                    received.transfer.failureText());
    const StoredDownload& stored = *received.stored;
    switch (stored.verdict) {
    case DownloadVerdict::NoPatient:
        return fail(QStringLiteral("the monitor carries no examination of this program and no "
                                   "patient is selected: give --patient and --physician"));
    case DownloadVerdict::UnknownExamination:
        return fail(QStringLiteral("the monitor's examination %1 is not in the database")
                        .arg(stored.monitorKey));
    // A closed examination gives a warning, not a failure. It falls through to the output line and
    // exits as done.
    case DownloadVerdict::ClosedBefore:
        warn(QStringLiteral("examination %1 was closed after an earlier download; nothing was "
                            "stored")
                 .arg(stored.vizsAz));
        break;
    case DownloadVerdict::Stored:
        warnAboutLeftOut(stored);
        break;
    }
    // The output line is the key and the stored count, for example "1234 48". It is printed for
    // both ClosedBefore and Stored.
    printLine(QStringLiteral("%1 %2").arg(stored.vizsAz).arg(stored.stored));
    return kExitDone;
}

} // namespace diurna::cli
