#include "analysis/ComparisonFields.h"

#include "analysis/DayCountText.h"
#include "analysis/InterpretationFields.h"
#include "analysis/InterpretationWords.h"
#include "frame/Session.h"

namespace diurna {
namespace {

QString decimal(const std::optional<double>& value, int decimals) {
    return value ? QString::number(*value, 'f', decimals) : kNoValue;
}

QString pressures(const std::optional<double>& sys, const std::optional<double>& dia,
                  int decimals) {
    if (!sys && !dia)
        return kNoValue;
    return decimal(sys, decimals) + QLatin1Char('/') + decimal(dia, decimals);
}

template <typename T> QString named(const std::optional<T>& value, const Session& session) {
    return value ? inWords(session, plainWords(*value)) : kNoValue;
}

} // namespace

ComparisonTable comparisonTable(const std::vector<ComparisonRow>& rows, const Session& session) {
    ComparisonTable table;
    const Guideline guideline = rows.empty() ? Guideline::Esh2023 : rows.front().guideline;
    table.headers = {
        session.text(57, "Date"),
        session.text(1034, "Quality"),
        session.text(1039, "24 hours") + QStringLiteral(" (mmHg)"),
        session.text(1040, "Awake") + QStringLiteral(" (mmHg)"),
        session.text(1041, "Asleep") + QStringLiteral(" (mmHg)"),
        session.text(1047, "Night-to-day ratio"),
        session.text(1049, "Dipping"),
        session.text(1066, "Class by %1").arg(inWords(session, plainWords(guideline)))};
    const QString dateFormat = session.text(73, "dd/MM/yyyy");
    for (const ComparisonRow& row : rows) {
        table.lines.push_back({dayCountText(row.start, dateFormat),
                               row.quality.sufficient ? session.text(1067, "Sufficient")
                                                      : session.text(1068, "Insufficient"),
                               pressures(row.twentyFourHours.sys, row.twentyFourHours.dia, 1),
                               pressures(row.awake.sys, row.awake.dia, 1),
                               pressures(row.asleep.sys, row.asleep.dia, 1),
                               pressures(row.dippingRatio.sys, row.dippingRatio.dia, 2),
                               named(row.dippingClass, session),
                               named(row.guidelineClass, session)});
    }
    return table;
}

} // namespace diurna
