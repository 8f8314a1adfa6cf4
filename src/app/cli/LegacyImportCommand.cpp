// legacy-import: copies an older database (Paradox tables, a database file of this program, an
// Access file) into this one.

#include "app/cli/Commands.h"
#include "database/DataModule.h"
#include "exchange/legacy/LegacyCopy.h"
#include "exchange/legacy/LegacyDatabaseFile.h"
#include "exchange/legacy/ParadoxFolder.h"
#include "frame/ProgramSettings.h"

namespace diurna::cli {
namespace {

const char* kUsage =
    "diurna-cli [--home DIR] legacy-import (--paradox DIR | --sqlite FILE | --access FILE)";

// Paradox sources are read from a folder. The other two kinds go through openLegacyDatabaseFile,
// which is also given the target database's SQLite file.
Expected<std::unique_ptr<LegacySource>> openSource(const QString& option, const QString& path,
                                                   const DatabaseLocation& target) {
    if (option == QLatin1String("--paradox")) {
        ParadoxOpening opening = openParadoxFolder(path);
        // The message gets the "missing " prefix only when files are missing, and then the
        // opening's problem text.
        if (!opening.source)
            return Failure{
                QStringLiteral("The folder does not contain the required data files, or they "
                               "cannot be opened: %1%2")
                    .arg(opening.filesMissing ? QStringLiteral("missing ") : QString(),
                         opening.problem)};
        return std::move(opening.source);
    }
    // Only --sqlite or --access reach this point, because runLegacyImport has already checked the
    // option.
    const LegacyFileKind kind =
        option == QLatin1String("--sqlite") ? LegacyFileKind::Sqlite : LegacyFileKind::Access;
    return openLegacyDatabaseFile(path, kind, target.sqliteFile);
}

} // namespace

int runLegacyImport(CliContext& context) {
    QStringList args = context.args;
    // Needs exactly the option followed by its non-empty path, for example "--paradox DIR"; any
    // other shape gives the usage text.
    if (args.size() != 2 || args[1].isEmpty() ||
        !QStringList{QStringLiteral("--paradox"), QStringLiteral("--sqlite"),
                     QStringLiteral("--access")}
             .contains(args[0]))
        return usage(QString::fromLatin1(kUsage));
    const auto configuration = context.configuration();
    if (!configuration)
        return fail(configuration.error());
    const ProgramSettings settings = loadProgramSettings(*configuration);
    auto database = TDMVesp::open(configuration->home(), settings);
    if (!database)
        return fail(database.error());
    // The source opens after the target database because it needs the target's location.
    auto source = openSource(args[0], args[1], (*database)->location());
    if (!source)
        return fail(source.error());
    // The counts are printed even when the copy was partial or failed.
    const LegacyCopyResult result = copyLegacySource(**database, **source);
    printLine(QStringLiteral("%1 physicians, %2 patients, %3 examinations")
                  .arg(result.copied.physicians)
                  .arg(result.copied.patients)
                  .arg(result.copied.examinations));
    // Items that were not copied and the overall failure are joined with "; " into one failure
    // message. The command exits as done only when both are empty.
    QStringList problems = result.notCopied;
    if (!result.failure.isEmpty())
        problems << result.failure;
    return problems.isEmpty() ? kExitDone : fail(problems.join(QStringLiteral("; ")));
}

} // namespace diurna::cli
