/*
 * Handles the interpret command. It requires exactly one key, either an examination or a patient,
 * takes the guideline from the option or else from the configuration, opens the database and
 * prints JSON. An examination key prints that examination's interpretation document. A patient key
 * prints the comparison document of that patient's examinations.
 */
#include "analysis/ExaminationComparison.h"
#include "analysis/Guideline.h"
#include "analysis/InterpretationDocument.h"
#include "analysis/InterpretationReader.h"
#include "app/cli/Commands.h"
#include "database/DataModule.h"
#include "frame/ProgramSettings.h"

#include <QJsonDocument>
#include <limits>

namespace diurna::cli {
namespace {

const char* kInterpretUsage =
    "diurna-cli interpret --exam VIZSAZ [--guideline ESH2023|ACCAHA2017]\n"
    "diurna-cli interpret --patient K [--guideline ESH2023|ACCAHA2017]";

// A key: a whole number from 1 up; nullopt for anything else.
std::optional<int> keyOf(const std::optional<QString>& text) {
    // An absent option gives nullopt. The callers tell "absent" apart from "malformed" by also
    // looking at the raw option.
    if (!text)
        return std::nullopt;
    bool ok = false;
    const int value = text->toInt(&ok);
    // "0", "-3" and "x" all give nullopt.
    if (!ok || value < 1)
        return std::nullopt;
    return value;
}

void printJson(const QJsonDocument& document) {
    // toJson ends its output with a newline, and trimming removes it before the line is printed.
    printLine(QString::fromUtf8(document.toJson(QJsonDocument::Indented)).trimmed());
}

} // namespace

int runInterpret(CliContext& context) {
    const QString usageText = QString::fromLatin1(kInterpretUsage);
    QStringList args = context.args;
    const auto exam = takeOption(args, QStringLiteral("--exam"));
    const auto patient = takeOption(args, QStringLiteral("--patient"));
    const auto guidelineText = takeOption(args, QStringLiteral("--guideline"));
    const auto vizsAz = keyOf(exam);
    const auto betegAz = keyOf(patient);
    // An unknown name gives nullopt and is refused below; it does not quietly fall back to the
    // configured guideline.
    const auto chosen = guidelineText ? guidelineOfKey(*guidelineText) : std::nullopt;
    // Exactly one of the two keys, and a guideline only when it names one.
    if (exam.has_value() == patient.has_value() || (exam && !vizsAz) || (patient && !betegAz) ||
        (guidelineText && !chosen) || !args.isEmpty())
        return usage(usageText);

    auto configuration = context.configuration();
    if (!configuration)
        return fail(configuration.error());
    const ProgramSettings settings = loadProgramSettings(*configuration);
    // The guideline named in the option wins over the configured one.
    const Guideline guideline = chosen.value_or(configuredGuideline(settings));
    auto database = TDMVesp::open(configuration->home(), settings);
    if (!database)
        return fail(database.error());

    if (vizsAz) {
        const auto interpretation = interpretExamination(**database, *vizsAz, guideline);
        if (!interpretation)
            return fail(interpretation.error());
        printJson(QJsonDocument(interpretationDocument(*interpretation)));
    } else {
        const auto rows = compareExaminations(**database, *betegAz, guideline);
        if (!rows)
            return fail(rows.error());
        printJson(QJsonDocument(comparisonDocument(*rows)));
    }
    return kExitDone;
}

} // namespace diurna::cli
