// diurna-cli: the command line for scripts, batch work, service staff and tests.

#include "app/cli/Commands.h"

#include <QCoreApplication>
#include <functional>
#include <map>

using namespace diurna::cli;

namespace {

const char* kUsage =
    "diurna-cli [--home DIR] COMMAND [ARGS...]\n"
    "commands: version, db init, config get|set, stamp, plan, device identify|program|download,\n"
    "          program, download, stats, interpret, risk, encrypt, decrypt, export, import,\n"
    "          report, legacy-import";

const std::map<QString, std::function<int(CliContext&)>>& commands() {
    static const std::map<QString, std::function<int(CliContext&)>> table{
        {QStringLiteral("version"), runVersion},
        {QStringLiteral("config"), runConfig},
        {QStringLiteral("db"), runDb},
        {QStringLiteral("stamp"), runStamp},
        {QStringLiteral("plan"), runPlan},
        {QStringLiteral("device"), runDevice},
        {QStringLiteral("stats"), runStats},
        {QStringLiteral("encrypt"), runEncrypt},
        {QStringLiteral("decrypt"), runDecrypt},
        {QStringLiteral("export"), runExport},
        {QStringLiteral("import"), runImport},
        {QStringLiteral("risk"), runRisk},
        {QStringLiteral("interpret"), runInterpret},
    };
    return table;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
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
