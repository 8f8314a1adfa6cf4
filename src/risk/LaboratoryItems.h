#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace diurna {

// One value of a laboratory result (a row of Labor): its column, the column of its unit (none
// for fibrinogen, always in g/l), the caption's message and the units it may be given in.
struct LaboratoryItem {
    const char* valueColumn;
    const char* unitColumn; // nullptr: the fixed unit below
    int caption;
    const char* englishCaption;
    QStringList units;

    QString value() const { return QLatin1String(valueColumn); }
    QString unit() const { return unitColumn ? QLatin1String(unitColumn) : QString(); }
};

// The unit fibrinogen is always given in.
inline constexpr const char* kFibrinogenUnit = "g/l";
// Characters a laboratory value may have.
inline constexpr int kLaboratoryValueLength = 6;

// The values in the order of the panel and of the report: cholesterol, HDL cholesterol,
// triglyceride, fasting glucose, fibrinogen, creatinine, urinary albumin, microalbuminuria,
// uric acid.
const std::vector<LaboratoryItem>& laboratoryItems();

// A stored value as it is shown: up to three decimals without trailing zeros, in the number
// format of `locale` without thousands separators ("5.2", "0", "1234.5").
QString laboratoryValueText(double value, const QLocale& locale = QLocale::system());
// What was typed into a value field: empty means 0; a point or the decimal separator of
// `locale` separates the decimals; nullopt for anything that is no number of zero or more.
std::optional<double> readLaboratoryValue(const QString& typed,
                                          const QLocale& locale = QLocale::system());

} // namespace diurna
