#include "app/cli/Commands.h"
#include "risk/CvRisk.h"

#include <QLocale>
#include <optional>

namespace diurna::cli {
namespace {

const char* kRiskUsage =
    "diurna-cli risk --female 0/1 --age A --sys S --chol T [--chol-unit U] --hdl H\n"
    "                [--hdl-unit U] [--diabetes] [--lvh] [--smoker]\n"
    "  A and S are whole numbers 0-255; T and H are numbers, U is mmol/l (default) or mg/dl";

std::optional<int> wholeNumber(const std::optional<QString>& text, int lowest, int highest) {
    if (!text)
        return std::nullopt;
    bool ok = false;
    const int value = text->toInt(&ok);
    if (!ok || value < lowest || value > highest)
        return std::nullopt;
    return value;
}

std::optional<double> amount(const std::optional<QString>& text) {
    if (!text)
        return std::nullopt;
    bool ok = false;
    const double value = QLocale::c().toDouble(*text, &ok);
    if (!ok || value < 0)
        return std::nullopt;
    return value;
}

// A unit given, or mmol/l; nullopt for one the laboratory panel does not offer, so that a typo
// never passes for mmol/l.
std::optional<QString> cholesterolUnit(const std::optional<QString>& text) {
    if (!text)
        return QStringLiteral("mmol/l");
    if (*text == QLatin1String("mmol/l") || *text == QLatin1String("mg/dl"))
        return *text;
    return std::nullopt;
}

} // namespace

int runRisk(CliContext& context) {
    const QString usageText = QString::fromLatin1(kRiskUsage);
    QStringList args = context.args;
    const auto female = wholeNumber(takeOption(args, QStringLiteral("--female")), 0, 1);
    const auto age = wholeNumber(takeOption(args, QStringLiteral("--age")), 0, 255);
    const auto systolic = wholeNumber(takeOption(args, QStringLiteral("--sys")), 0, 255);
    const auto total = amount(takeOption(args, QStringLiteral("--chol")));
    const auto totalUnit = cholesterolUnit(takeOption(args, QStringLiteral("--chol-unit")));
    const auto hdl = amount(takeOption(args, QStringLiteral("--hdl")));
    const auto hdlUnit = cholesterolUnit(takeOption(args, QStringLiteral("--hdl-unit")));
    CvRiskInputs inputs;
    inputs.diabetes = takeFlag(args, QStringLiteral("--diabetes")) ? 1 : 0;
    inputs.ecgHypertrophy = takeFlag(args, QStringLiteral("--lvh")) ? 1 : 0;
    inputs.smoker = takeFlag(args, QStringLiteral("--smoker")) ? 1 : 0;
    if (!female || !age || !systolic || !total || !totalUnit || !hdl || !hdlUnit || !args.isEmpty())
        return usage(usageText);
    if (*total == 0 || *hdl == 0)
        return fail(QStringLiteral("too few data: the cholesterol and the HDL cholesterol must "
                                   "not be zero"));
    inputs.female = *female;
    inputs.age = *age;
    inputs.systolic = *systolic;
    inputs.totalCholesterol = NormaliseCholesterol(*total, *totalUnit);
    inputs.hdlCholesterol = NormaliseCholesterol(*hdl, *hdlUnit);
    const std::optional<double> risk = ComputeCvRisk(inputs);
    if (!risk)
        return fail(QStringLiteral("the risk equation takes no age or pressure of zero"));
    printLine(QStringLiteral("{\"risk\": %1, \"text\": \"%2\"}")
                  .arg(QString::number(*risk, 'g', QLocale::FloatingPointShortest),
                       FormatRisk(*risk, QLocale::c())));
    return kExitDone;
}

} // namespace diurna::cli
