// diurna-cli: the command line for scripts, batch work, service staff and tests.

#include "app/cli/Commands.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>

using namespace diurna::cli;

namespace {

const char* kUsage =
    "diurna-cli [--home DIR] COMMAND [ARGS...]\n"
    "commands: version, db init, config get|set, stamp, plan, device identify|program|download,\n"
    "          program, download, stats, chart, interpret, risk, encrypt, decrypt, export,\n"
    "          import, send, report, legacy-import, backup, restore, demo";

const std::map<QString, std::function<int(CliContext&)>>& commands() {
    static const std::map<QString, std::function<int(CliContext&)>> table{
        {QStringLiteral("version"), runVersion},
        {QStringLiteral("config"), runConfig},
        {QStringLiteral("db"), runDb},
        {QStringLiteral("stamp"), runStamp},
        {QStringLiteral("plan"), runPlan},
        {QStringLiteral("device"), runDevice},
        {QStringLiteral("program"), runProgram},
        {QStringLiteral("demo"), runDemo},
        {QStringLiteral("stats"), runStats},
        {QStringLiteral("encrypt"), runEncrypt},
        {QStringLiteral("decrypt"), runDecrypt},
        {QStringLiteral("export"), runExport},
        {QStringLiteral("import"), runImport},
        {QStringLiteral("risk"), runRisk},
        {QStringLiteral("send"), runSend},
        {QStringLiteral("chart"), runChart},
        {QStringLiteral("report"), runReport},
        {QStringLiteral("interpret"), runInterpret},
        {QStringLiteral("legacy-import"), runLegacyImport},
        {QStringLiteral("download"), runDownload},
        {QStringLiteral("backup"), runBackup},
        {QStringLiteral("restore"), runRestore},
    };
    return table;
}

// Commands that paint (charts, reports) need fonts and a painting surface: a GUI application on
// the offscreen platform, so that they never need a display.
bool paints(int argc, char** argv) {
    static const std::set<QByteArray> painting{"chart", "send", "report"};
    int i = 1;
    if (i < argc && QByteArray(argv[i]) == "--home")
        i += 2;
    return i < argc && painting.count(QByteArray(argv[i])) > 0;
}

} // namespace

int main(int argc, char** argv) {
    std::unique_ptr<QCoreApplication> application;
    // A batch run (cron, a practice system) may have no runtime folder; the GUI application would
    // complain of it on stderr, where only the one line of a failure belongs.
    std::optional<QTemporaryDir> runtime;
    if (paints(argc, argv)) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
            runtime.emplace();
            qputenv("XDG_RUNTIME_DIR", runtime->path().toUtf8());
        }
        application = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        application = std::make_unique<QCoreApplication>(argc, argv);
    }
    QStringList args = QCoreApplication::arguments().mid(1);
    CliContext context;
    if (!args.isEmpty() && args.front() == QLatin1String("--home")) {
        if (args.size() < 2)
            return usage(QString::fromLatin1(kUsage));
        context.homeArgument = args[1];
        args = args.mid(2);
    }
    if (args.isEmpty())
        return usage(QString::fromLatin1(kUsage));
    const auto command = commands().find(args.front());
    if (command == commands().end())
        return usage(QString::fromLatin1(kUsage));
    context.args = args.mid(1);
    try {
        return command->second(context);
    } catch (const std::exception& error) {
        return fail(QString::fromUtf8(error.what()));
    }
}
