#include "analysis/ChartPicture.h"
#include "analysis/CorrelationChart.h"
#include "analysis/CurveChart.h"
#include "analysis/HistogramChart.h"
#include "analysis/ViewedExamination.h"
#include "app/cli/Commands.h"
#include "database/DataModule.h"
#include "frame/ProgramSettings.h"
#include "frame/Session.h"

#include <QRegularExpression>
#include <limits>

namespace diurna::cli {
namespace {

const char* kChartUsage =
    "diurna-cli chart --exam VIZSAZ --kind curve|correlation|histogram\n"
    "                 [--quantity sys|dia|map|hr] [--period 0-3] [--size WxH] --out FILE\n"
    "  FILE is a PNG picture, or an SVG drawing when its name ends in .svg";

constexpr QSize kDefaultSize{800, 500};
constexpr int kLargestSide = 10000;

std::optional<int> numberIn(const QString& text, int lowest, int highest) {
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok || value < lowest || value > highest)
        return std::nullopt;
    return value;
}

std::optional<QSize> sizeOf(const QString& text) {
    static const QRegularExpression form(QStringLiteral("^(\\d{1,5})x(\\d{1,5})$"));
    const QRegularExpressionMatch match = form.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const int width = match.captured(1).toInt();
    const int height = match.captured(2).toInt();
    if (width < 100 || height < 100 || width > kLargestSide || height > kLargestSide)
        return std::nullopt;
    return QSize(width, height);
}

std::optional<HistogramQuantity> quantityOf(const QString& text) {
    const QStringList names{QStringLiteral("sys"), QStringLiteral("dia"), QStringLiteral("map"),
                            QStringLiteral("hr")};
    const qsizetype at = names.indexOf(text);
    if (at < 0)
        return std::nullopt;
    return static_cast<HistogramQuantity>(at);
}

} // namespace

int runChart(CliContext& context) {
    const QString usageText = QString::fromLatin1(kChartUsage);
    QStringList args = context.args;
    const auto exam = takeOption(args, QStringLiteral("--exam"));
    const auto kind = takeOption(args, QStringLiteral("--kind"));
    const auto quantityText = takeOption(args, QStringLiteral("--quantity"));
    const auto periodText = takeOption(args, QStringLiteral("--period"));
    const auto sizeText = takeOption(args, QStringLiteral("--size"));
    const auto out = takeOption(args, QStringLiteral("--out"));
    const auto vizsAz = exam ? numberIn(*exam, 1, std::numeric_limits<int>::max()) : std::nullopt;
    const auto period = periodText ? numberIn(*periodText, 0, 3) : std::optional<int>(0);
    const auto quantity =
        quantityText ? quantityOf(*quantityText) : std::optional(HistogramQuantity::Sys);
    const auto size = sizeText ? sizeOf(*sizeText) : std::optional(kDefaultSize);
    const QStringList kinds{QStringLiteral("curve"), QStringLiteral("correlation"),
                            QStringLiteral("histogram")};
    if (!vizsAz || !kind || !kinds.contains(*kind) || !period || !quantity || !size || !out ||
        out->isEmpty() || !args.isEmpty())
        return usage(usageText);

    auto configuration = context.configuration();
    if (!configuration)
        return fail(configuration.error());
    const HomeFolder home = configuration->home();
    auto database = TDMVesp::open(home, loadProgramSettings(*configuration));
    if (!database)
        return fail(database.error());
    const Session session = languageSession(home, std::move(*configuration));
    auto viewed = ViewedExamination::open(**database, *vizsAz, measurementListTexts(session));
    if (!viewed)
        return fail(viewed.error());
    viewed->setPeriod(static_cast<AnalysisPeriod>(*period));
    viewed->setQuantity(*quantity);

    const ChartTexts texts = chartTexts(session);
    Outcome saved = succeeded();
    if (*kind == QLatin1String("curve")) {
        CurveChart chart(texts);
        chart.show(viewed->curveData(), viewed->curveOptions());
        saved = saveChartPicture(chart.chart(), *size, *out);
    } else if (*kind == QLatin1String("correlation")) {
        CorrelationChart chart(texts);
        chart.show(viewed->correlation(), viewed->shownFrom(), viewed->shownTo(), viewed->period());
        saved = saveChartPicture(chart.chart(), *size, *out);
    } else {
        HistogramChart chart(texts);
        chart.show(viewed->histogram(), viewed->quantity(), viewed->period(), viewed->shownFrom(),
                   viewed->shownTo());
        saved = saveChartPicture(chart.chart(), *size, *out);
    }
    if (!saved)
        return fail(saved.error());
    printLine(*out);
    return kExitDone;
}

} // namespace diurna::cli
