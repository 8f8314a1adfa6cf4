// program: the Send of the protocol set-up, without its window.

#include "app/cli/Commands.h"
#include "app/cli/DeviceSession.h"
#include "database/DataModule.h"
#include "device/records/StampText.h"
#include "examinations/PeriodTimes.h"
#include "examinations/PresetStore.h"
#include "examinations/ProtocolSend.h"
#include "examinations/ReservationLocks.h"
#include "examinations/TimeSteps.h"
#include "examinations/WallClockStamp.h"
#include "frame/WallClock.h"

namespace diurna::cli {
namespace {

const char* kProgramUsage =
    "diurna-cli [--home DIR] program [PORT] --patient K --physician K --preset PERAZ\n"
    "                  [--start \"YYYY-MM-DD HH:MM\"]\n"
    "PORT: --port N (1-30) or --port-path FILE; without either the configured port.\n"
    "The patient's stored period times and the preset's intervals and length are sent; the\n"
    "start defaults to now + 4 minutes. Prints the new examination's key (VizsAz).";

int programUsage() {
    return usage(QString::fromLatin1(kProgramUsage));
}

// A missing option leaves ok false and gives nullopt. Any integer, including 0, passes here; the
// table checks later decide whether the key exists.
std::optional<int> keyOption(QStringList& args, const QString& name) {
    const auto text = takeOption(args, name);
    bool ok = false;
    const int key = text ? text->toInt(&ok) : 0;
    if (!ok)
        return std::nullopt;
    return key;
}

// The preset's intervals and length on the patient's period times.
MeasurementPlan planFor(const Preset& preset, const PeriodTimes& times, MinuteStamp start) {
    MeasurementPlan plan;
    plan.start = start;
    plan.hours = preset.hours;
    plan.awakeStart = times.awakeStart;
    plan.asleepStart = times.asleepStart;
    plan.awakeInterval = preset.awakeInterval;
    plan.asleepInterval = preset.asleepInterval;
    // The special times and interval are copied only when the preset has a special period.
    // Otherwise the plan keeps its defaults for them.
    plan.specialOn = preset.hasSpecialPeriod();
    if (plan.specialOn) {
        plan.specialStart = times.specialStart;
        plan.specialEnd = times.specialEnd;
        plan.specialInterval = preset.specialInterval;
    }
    return plan;
}

} // namespace

int runProgram(CliContext& context) {
    QStringList args = context.args;
    // The port options are taken first, and a bad one stops the command before anything else is
    // parsed.
    auto target = takeTarget(args);
    if (!target)
        return usage(target.error());
    const auto patient = keyOption(args, QStringLiteral("--patient"));
    const auto physician = keyOption(args, QStringLiteral("--physician"));
    const auto perAz = keyOption(args, QStringLiteral("--preset"));
    const auto startText = takeOption(args, QStringLiteral("--start"));
    // The patient, physician and preset keys are all required; --start is optional.
    if (!patient || !physician || !perAz || !args.isEmpty())
        return programUsage();
    std::optional<MinuteStamp> start;
    if (startText) {
        start = parseStampText(*startText);
        if (!start)
            return usage(QStringLiteral("--start takes \"YYYY-MM-DD HH:MM\""));
    }

    auto configuration = context.configuration();
    if (!configuration)
        return fail(configuration.error());
    Settings settings(std::move(*configuration));
    auto opened = TDMVesp::open(settings.configuration().home(), settings.values());
    if (!opened)
        return fail(opened.error());
    TDMVesp& db = **opened;

    // Each key is checked in its own table before the preset is looked up, so the error message
    // names the first key that is wrong.
    if (!db.locateKey(u"Beteg", *patient))
        return fail(QStringLiteral("patient %1 does not exist").arg(*patient));
    if (!db.locateKey(u"VizsOrv", *physician))
        return fail(QStringLiteral("physician %1 does not exist").arg(*physician));
    const std::optional<Preset> preset = presetByKey(db, *perAz);
    if (!preset)
        return fail(QStringLiteral("preset %1 does not exist").arg(*perAz));
    // The preset must belong to the physician who was given.
    if (preset->orvAz != *physician)
        return fail(QStringLiteral("preset %1 is not one of physician %2's presets")
                        .arg(*perAz)
                        .arg(*physician));

    ProtocolSend send;
    send.vizsOrvAz = *physician;
    send.betegAz = *patient;
    send.preset = *preset;
    // Without --start, the start time is computed from the wall clock at this moment, before the
    // locks are taken and the transfer starts.
    send.plan = planFor(*preset, periodTimesOf(db, *patient),
                        start.value_or(stampOfWallClock(earliestStart(wallClockNow()))));
    send.target = *target;

    // The locks come from the database before the settings move into the session.
    const auto locks = reservationLocksFor(db);
    DeviceSession device(std::move(settings));
    const auto sent = sendProtocol(
        db, *locks, send,
        [&device](const TransferRequest& request) { return device.transfer(request); },
        wallClockNow);
    // There are two ways to fail. A refusal happens before any transfer and is described by
    // describeRefusal; otherwise the transfer itself can fail.
    if (const auto* refusal = std::get_if<SendRefusal>(&sent))
        return fail(describeRefusal(*refusal));
    const SentProtocol& programmed = std::get<SentProtocol>(sent);
    if (!programmed.succeeded())
        return fail(QStringLiteral("the data transfer with the monitor failed: ") +
                    programmed.transfer.failureText());
    printLine(QString::number(programmed.vizsAz));
    return kExitDone;
}

} // namespace diurna::cli
