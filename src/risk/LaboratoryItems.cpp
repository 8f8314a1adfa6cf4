/*
 * Describes the nine values of a laboratory result and converts them between stored numbers and
 * the text of the input fields. The item list gives the order by index that entries, the panel and
 * the report all share. laboratoryValueText writes a stored number for display, and
 * readLaboratoryValue parses what was typed, with an empty field counting as 0.
 */
#include "risk/LaboratoryItems.h"

#include <QRegularExpression>
#include <cmath>

namespace diurna {
namespace {

QStringList bloodUnits() {
    return {QStringLiteral("mmol/l"), QStringLiteral("mg/dl")};
}

QStringList renalUnits() {
    return {QStringLiteral("µmol/l"), QStringLiteral("mg/dl")};
}

} // namespace

const std::vector<LaboratoryItem>& laboratoryItems() {
    // Built once, on the first call. Fibrinogen is the only item without a unit column; its single
    // unit comes from kFibrinogenUnit.
    static const std::vector<LaboratoryItem> items{
        {"Koleszterin", "Koleszterin_mertegys", 134, "Cholesterol", bloodUnits()},
        {"HDL_koleszterin", "HDL_koleszterin_mertegys", 135, "HDL cholesterol", bloodUnits()},
        {"Triglicerid", "Triglicerid_mertegys", 136, "Triglyceride", bloodUnits()},
        {"Ehomi_vercukor", "Ehomi_vercukor_mertegys", 137, "Fasting glucose", bloodUnits()},
        {"Fibrinogen", nullptr, 138, "Fibrinogen", {QLatin1String(kFibrinogenUnit)}},
        {"Kreatinin", "Kreatinin_mertegys", 139, "Creatinine", renalUnits()},
        {"Vizelet_feherje",
         "Vizelet_feherje_mertegys",
         140,
         "Urinary albumin",
         {QStringLiteral("mg/die"), QStringLiteral("mg/mmol kreatinin"),
          QStringLiteral("mg/mg kreatinin")}},
        {"Vizelet_mikroalbumin",
         "Vizelet_mikroalb_mertegys",
         141,
         "Microalbuminuria",
         {QStringLiteral("mg/die"), QStringLiteral("mg/min"), QStringLiteral("mg/mmol kreatinin"),
          QStringLiteral("mg/mg kreatinin")}},
        {"Hugysav", "Hugysav_mertegys", 142, "Uric acid", renalUnits()},
    };
    return items;
}

QString laboratoryValueText(double value, const QLocale& locale) {
    QLocale plain = locale;
    // Without group separators, 1234.5 prints as "1234.5" rather than with a thousands mark.
    plain.setNumberOptions(QLocale::OmitGroupSeparator);
    // Always three decimals at first: 5.2 gives "5.200", which the loop below trims to "5.2", and
    // 5 gives "5.000", which becomes "5".
    QString text = plain.toString(value, 'f', 3);
    const QString point = plain.decimalPoint();
    if (text.contains(point)) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(point))
            text.chop(point.size());
    }
    // A small negative value such as -0.0004 prints as "-0.000" and trims to "-0". It is shown as
    // "0".
    return text == QLatin1String("-0") ? QStringLiteral("0") : text;
}

std::optional<double> readLaboratoryValue(const QString& typed, const QLocale& locale) {
    QString text = typed.trimmed();
    if (text.isEmpty())
        return 0.0;
    // Only the locale's separator is replaced, so a typed point is also accepted: "5,2" in a comma
    // locale and "5.2" both give 5.2.
    text.replace(locale.decimalPoint(), QStringLiteral("."));
    // Digits with an optional point, or a point followed by digits. Signs, exponents and group
    // separators are refused, so "-1" gives nullopt and "5." gives 5.
    static const QRegularExpression number(QStringLiteral("^(\\d+\\.?\\d*|\\.\\d+)$"));
    if (!number.match(text).hasMatch())
        return std::nullopt;
    return text.toDouble();
}

} // namespace diurna
