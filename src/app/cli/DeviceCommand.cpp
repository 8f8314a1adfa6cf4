#include "app/cli/Commands.h"
#include "app/cli/DeviceSession.h"
#include "app/cli/PlanArguments.h"
#include "device/records/EventLetter.h"
#include "device/records/StampText.h"
#include "examinations/MeasurementTimes.h"
#include "examinations/ProgrammingRecords.h"
#include "frame/ProgramSettings.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace diurna::cli {
namespace {

const char* kDeviceUsage =
    "diurna-cli [--home DIR] device identify [PORT]\n"
    "       diurna-cli [--home DIR] device program [PORT] [PLAN --exam-key K] [--set-clock]\n"
    "                  [MONITOR SETTINGS]\n"
    "       diurna-cli [--home DIR] device download [PORT]\n"
    "PORT: --port N (1-30, through [DEVICE] PortPattern) or --port-path FILE;\n"
    "      without either the configured [DEVICE] COM and the port search.\n"
    "Without PLAN, program sends the settings only (the clock with --set-clock).\n"
    "MONITOR SETTINGS (hex family): --cuff 0-3 (normal, large, child, baby; default 1)\n"
    "      --initial-pressure MMHG (fixed first inflation; default the previous reading + 35)\n"
    "      --repeat-failed --pressure-limit 130-300 (default 170) --inflation-check\n"
    "      --inflation-multiplier 0.1-10.1 (default: the monitor keeps its own)\n"
    "PLAN: ";

int deviceUsage() {
    return usage(QString::fromLatin1(kDeviceUsage) + QLatin1String(kPlanUsage));
}

// "--name N" with N in low..high; nothing when absent.
Expected<std::optional<int>> takeNumber(QStringList& args, const QString& name, int low, int high) {
    const auto text = takeOption(args, name);
    if (!text)
        return std::optional<int>();
    bool ok = false;
    const int value = text->toInt(&ok);
    if (!ok || value < low || value > high)
        return Failure{
            QStringLiteral("%1 takes a number from %2 to %3").arg(name).arg(low).arg(high)};
    return std::optional<int>(value);
}

Expected<MonitorSettings> takeMonitorSettings(QStringList& args) {
    MonitorSettings settings;
    const auto cuff = takeNumber(args, QStringLiteral("--cuff"), 0, 3);
    if (!cuff)
        return Failure{cuff.error()};
    const auto pressure = takeNumber(args, QStringLiteral("--initial-pressure"), 1, 255);
    if (!pressure)
        return Failure{pressure.error()};
    const auto limit =
        takeNumber(args, QStringLiteral("--pressure-limit"), MonitorSettings::kLowestPressureLimit,
                   MonitorSettings::kHighestPressureLimit);
    if (!limit)
        return Failure{limit.error()};
    if (cuff->has_value())
        settings.cuffType = static_cast<uint8_t>(**cuff);
    if (pressure->has_value())
        settings.fixedInitialPressure = static_cast<uint8_t>(**pressure);
    settings.pressureLimit = limit->value_or(MonitorSettings::kDefaultPressureLimit);
    settings.repeatFailed = takeFlag(args, QStringLiteral("--repeat-failed"));
    settings.inflationCheck = takeFlag(args, QStringLiteral("--inflation-check"));
    if (const auto multiplier = takeOption(args, QStringLiteral("--inflation-multiplier"))) {
        bool ok = false;
        const double value = multiplier->toDouble(&ok);
        if (!ok || value < 0.1 || value > 10.1)
            return Failure{
                QStringLiteral("--inflation-multiplier takes a number from 0.1 to 10.1")};
        settings.inflationTimeMultiplier = value;
    }
    return settings;
}

QJsonObject identificationJson(const IdentificationRecord& identification) {
    return {{QStringLiteral("deviceNumber"), QString::fromLatin1(identification.deviceNumber)},
            {QStringLiteral("status1"), identification.status1},
            {QStringLiteral("status2"), identification.status2}};
}

QJsonObject examJson(const ExamRecord& exam) {
    return {{QStringLiteral("format"), exam.format},
            {QStringLiteral("firstStamp"), exam.firstStamp},
            {QStringLiteral("planStamp"), exam.planStamp},
            {QStringLiteral("clockStamp"), exam.clockStamp},
            {QStringLiteral("clockSeconds"), exam.clockSeconds},
            {QStringLiteral("specialOn"), exam.specialOn},
            {QStringLiteral("awakeStart"), formatDayTime(exam.awakeStart)},
            {QStringLiteral("asleepStart"), formatDayTime(exam.asleepStart)},
            {QStringLiteral("specialStart"), formatDayTime(exam.specialStart)},
            {QStringLiteral("specialEnd"), formatDayTime(exam.specialEnd)},
            {QStringLiteral("awakeInterval"), exam.awakeInterval},
            {QStringLiteral("asleepInterval"), exam.asleepInterval},
            {QStringLiteral("specialInterval"), exam.specialInterval},
            {QStringLiteral("hours"), exam.hours},
            {QStringLiteral("examKey"), exam.examKey}};
}

QJsonObject recordJson(const MeasurementRecord& record) {
    return {{QStringLiteral("stamp"), record.stamp},
            {QStringLiteral("time"), formatStamp(record.stamp)},
            {QStringLiteral("flags"), record.flags},
            {QStringLiteral("status"), record.status},
            {QStringLiteral("sys"), record.systolic},
            {QStringLiteral("dia"), record.diastolic},
            {QStringLiteral("pulse"), record.pulse},
            {QStringLiteral("letter"), QString(QLatin1Char(eventLetter(record)))}};
}

int identify(DeviceSession& session, const MonitorTarget& target) {
    auto connected = session.connect(target);
    if (!connected)
        return fail(describeOutcome(DeviceOutcome::NoMonitor));
    printLine(QString::fromLatin1(answerText(connected->kind)) + QLatin1Char(' ') +
              connected->port.path);
    return kExitDone;
}

int program(DeviceSession& session, const MonitorTarget& target, ProgramRequest request) {
    const TransferResult result =
        session.transfer(TransferRequest::programming(std::move(request), target));
    if (!result.family)
        return fail(describeOutcome(result.outcome));
    printLine(QStringLiteral("%1 %2")
                  .arg(result.code())
                  .arg(QString::fromLatin1(result.program.identification.deviceNumber)));
    if (!result.succeeded())
        return fail(result.failureText());
    return kExitDone;
}

int download(DeviceSession& session, const MonitorTarget& target) {
    const TransferResult result = session.transfer(TransferRequest::downloading({}, target));
    if (!result.family)
        return fail(describeOutcome(result.outcome));
    if (!result.succeeded())
        return fail(result.failureText());
    if (const int left = result.download.impossibleDates; left > 0)
        std::fprintf(stderr,
                     "diurna-cli: warning: %d record(s) dated at a time that cannot be were "
                     "left out\n",
                     left);
    QJsonArray records;
    for (const MeasurementRecord& record : result.download.records)
        records.append(recordJson(record));
    const QJsonObject document{
        {QStringLiteral("family"), QString::fromLatin1(answerText(*result.family))},
        {QStringLiteral("identification"), identificationJson(result.download.identification)},
        {QStringLiteral("exam"), examJson(result.download.exam)},
        {QStringLiteral("records"), records}};
    printLine(QString::fromUtf8(QJsonDocument(document).toJson(QJsonDocument::Indented)).trimmed());
    return kExitDone;
}

} // namespace

int runDevice(CliContext& context) {
    QStringList args = context.args;
    if (args.isEmpty())
        return deviceUsage();
    const QString action = args.takeFirst();
    auto target = takeTarget(args);
    if (!target)
        return usage(target.error());

    ProgramRequest request;
    if (action == QLatin1String("program")) {
        auto plan = takePlanArguments(args);
        if (!plan)
            return usage(plan.error());
        const auto examKey = takeOption(args, QStringLiteral("--exam-key"));
        request.setClock = takeFlag(args, QStringLiteral("--set-clock"));
        auto settings = takeMonitorSettings(args);
        if (!settings)
            return usage(settings.error());
        request.monitorSettings = *settings;
        if (*plan) {
            bool ok = false;
            const int key = examKey ? examKey->toInt(&ok) : 0;
            if (!ok)
                return usage(QStringLiteral("a programming needs --exam-key K"));
            request.exam = examRecordForPlan(**plan, key);
            request.identification = identificationForProgramming();
            request.stamps = measurementTimes(**plan);
        } else {
            if (examKey)
                return usage(QStringLiteral("--exam-key needs a PLAN"));
            request.settingsOnly = true;
        }
    } else if (action != QLatin1String("identify") && action != QLatin1String("download")) {
        return deviceUsage();
    }
    if (!args.isEmpty())
        return deviceUsage();

    auto configuration = context.configuration();
    if (!configuration)
        return fail(configuration.error());
    DeviceSession session{Settings(std::move(*configuration))};
    if (action == QLatin1String("identify"))
        return identify(session, *target);
    if (action == QLatin1String("program"))
        return program(session, *target, request);
    return download(session, *target);
}

} // namespace diurna::cli
