// The exchange-file commands: the cipher in place, export and import of one examination.

#include "analysis/Guideline.h"
#include "app/cli/Commands.h"
#include "database/DataModule.h"
#include "exchange/ExchangeExport.h"
#include "exchange/ExchangeImport.h"
#include "exchange/FhirBundle.h"
#include "exchange/FileEncryption.h"
#include "exchange/ReadingsCsv.h"
#include "frame/ProgramSettings.h"

namespace diurna::cli {
namespace {

const char* kCipherUsage = "diurna-cli [--home DIR] encrypt|decrypt FILE";
const char* kExportUsage =
    "diurna-cli [--home DIR] export --exam VIZSAZ --out FILE [--plain]\n"
    "diurna-cli [--home DIR] export --exam VIZSAZ (--fhir FILE | --csv FILE)";
const char* kImportUsage = "diurna-cli [--home DIR] import FILE";

// A file argument; an option-looking word is a usage error rather than a file name.
std::optional<QString> singleFile(const QStringList& args) {
    // Needs exactly one non-empty argument that does not start with '-'. "encrypt --out", or two
    // file names, gives the usage text.
    if (args.size() != 1 || args.front().isEmpty() || args.front().startsWith(QLatin1Char('-')))
        return std::nullopt;
    return args.front();
}

int runCipher(CliContext& context, bool encipher) {
    const auto file = singleFile(context.args);
    if (!file)
        return usage(QString::fromLatin1(kCipherUsage));
    const auto configuration = context.configuration();
    if (!configuration)
        return fail(configuration.error());
    // The password comes from the exchange section of the loaded program settings. The cipher
    // commands never open the database.
    const QString password = loadProgramSettings(*configuration).exchange.password;
    const Outcome done =
        encipher ? EncryptFileInPlace(password, *file) : DecryptFileInPlace(password, *file);
    return done ? kExitDone : fail(done.error());
}

} // namespace

int runEncrypt(CliContext& context) {
    return runCipher(context, true);
}

int runDecrypt(CliContext& context) {
    return runCipher(context, false);
}

int runExport(CliContext& context) {
    // All options are taken before any check, so their order does not matter. Any word left
    // afterwards is refused.
    QStringList args = context.args;
    const auto exam = takeOption(args, QStringLiteral("--exam"));
    const auto out = takeOption(args, QStringLiteral("--out"));
    const auto fhir = takeOption(args, QStringLiteral("--fhir"));
    const auto csv = takeOption(args, QStringLiteral("--csv"));
    const bool plain = takeFlag(args, QStringLiteral("--plain"));
    bool numeric = false;
    // Without --exam, numeric stays false and the usage test below fails.
    const int vizsAz = exam ? exam->toInt(&numeric) : 0;
    // Exactly one output, named; --plain only with the exchange file.
    const int outputs = int(out.has_value()) + int(fhir.has_value()) + int(csv.has_value());
    // Picks --out, then --fhir, then --csv. This is the same order the writer choice below uses.
    // If no output was given, file is nullopt.
    const std::optional<QString> file = out ? out : fhir ? fhir : csv;
    // file is dereferenced only after outputs != 1 has short-circuited, so it is set whenever it
    // is read. Example: "--exam 12 --fhir a.json --plain" is refused because --plain needs --out.
    if (!args.isEmpty() || !numeric || vizsAz <= 0 || outputs != 1 || file->isEmpty() ||
        (plain && !out))
        return usage(QString::fromLatin1(kExportUsage));
    const auto configuration = context.configuration();
    if (!configuration)
        return fail(configuration.error());
    const ProgramSettings settings = loadProgramSettings(*configuration);
    auto database = TDMVesp::open(configuration->home(), settings);
    if (!database)
        return fail(database.error());
    // FHIR uses the configured guideline and CSV needs no settings. The exchange file is
    // enciphered unless --plain was given.
    const Outcome written =
        fhir  ? WriteFhirBundle(**database, *file, vizsAz, configuredGuideline(settings))
        : csv ? WriteReadingsCsv(**database, *file, vizsAz)
              : WriteExchangeFile(**database, settings, *file, vizsAz,
                                  plain ? ExportForm::Plain : ExportForm::Enciphered);
    if (!written)
        return fail(written.error());
    // The written path is printed so that a script can pick it up.
    printLine(*file);
    return kExitDone;
}

int runImport(CliContext& context) {
    const auto file = singleFile(context.args);
    if (!file)
        return usage(QString::fromLatin1(kImportUsage));
    auto configuration = context.configuration();
    if (!configuration)
        return fail(configuration.error());
    // Builds a full Settings rather than only ProgramSettings, because the import takes the whole
    // Settings object.
    Settings settings(std::move(*configuration));
    auto database = TDMVesp::open(settings.configuration().home(), settings.values());
    if (!database)
        return fail(database.error());
    // Scripts keep their input: unlike the program's own import, the file is not deleted.
    const auto imported = ImportExchangeFile(**database, settings, *file);
    if (!imported)
        return fail(imported.error());
    // Prints the imported result's vizsNev as a plain number.
    printLine(QString::number(imported->vizsNev));
    return kExitDone;
}

} // namespace diurna::cli
