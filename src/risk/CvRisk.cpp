/*
 * Computes the Framingham ten-year cardiovascular risk from a patient's numbers and turns it into
 * printed text. RiskAge turns a day difference into whole years, NormaliseCholesterol brings
 * cholesterol values to mmol/l, ComputeCvRisk evaluates the equation and FormatRisk rounds and
 * formats the per cent value. The functions share no state and can be called in any order.
 */
#include "risk/CvRisk.h"

#include "database/DayCount.h"

#include <algorithm>
#include <cmath>

namespace diurna {
namespace {

constexpr int kHighestAge = 255;
constexpr double kCholesterolMgPerMmol = 38.7;

// Half away from zero, as a value is rounded for display.
double roundedHalfAway(double value) {
    // std::round takes halves away from zero: 2.5 gives 3 and -2.5 gives -3.
    return std::round(value);
}

// The value rounded to `digits` significant digits.
double significant(double value, int digits) {
    if (value == 0 || !std::isfinite(value))
        return value;
    // The power of ten of the leading digit, for example 0 for 7.56 and 1 for 99.7.
    const int magnitude = static_cast<int>(std::floor(std::log10(std::fabs(value))));
    // The place value of the last digit kept: for 7.56 and two digits this is 10^(0-2+1) = 0.1, so
    // 75.6 rounds to 76 and the result is 7.6.
    const double unit = std::pow(10.0, magnitude - digits + 1);
    return roundedHalfAway(value / unit) * unit;
}

} // namespace

int RiskAge(qint64 days) {
    const QDate read = kDayCountOrigin.addDays(days);
    // One year more when the date read falls in August or later of its year, so a difference
    // ending in July still counts the smaller year.
    const int age = read.month() > 7 ? read.year() - 1899 : read.year() - 1900;
    // A negative difference (birth after today) lands before 1900 and gives a negative year, which
    // becomes 0 here.
    return std::clamp(age, 0, kHighestAge);
}

int RiskAge(const QDate& birthDate, const QDate& today) {
    return RiskAge(birthDate.daysTo(today));
}

double NormaliseCholesterol(double value, const QString& unit) {
    // Only the exact text "mg/dl" is converted; any other spelling is passed through unchanged.
    return unit == QLatin1String("mg/dl") ? value / kCholesterolMgPerMmol : value;
}

std::optional<double> ComputeCvRisk(const CvRiskInputs& in) {
    // Every logarithm below needs a positive argument: the age, the pressure and the ratio of the
    // two cholesterols.
    if (in.age <= 0 || in.systolic <= 0 || in.totalCholesterol <= 0 || in.hdlCholesterol <= 0)
        return std::nullopt;
    const double F = in.female, K = in.smoker, G = in.diabetes, E = in.ecgHypertrophy;
    const double lnA = std::log(static_cast<double>(in.age));
    const double m = 18.8144 - 1.2146 * F - 1.8443 * lnA + 0.3668 * F * lnA -
                     1.4032 * std::log(static_cast<double>(in.systolic)) - 0.3899 * K -
                     0.539 * std::log(in.totalCholesterol / in.hdlCholesterol) - 0.3036 * G -
                     0.1697 * F * G - 0.3362 * E;
    const double s = std::exp(0.6536 - 0.2402 * m);
    // The linear predictor m and the scale s feed the survival form (ln 10 - m) / s, and the
    // result is scaled to per cent.
    const double risk = (1 - std::exp(-std::exp((std::log(10.0) - m) / s))) * 100;
    // An overflowing exponential can give infinity or NaN; such a result is reported as no value.
    if (!std::isfinite(risk))
        return std::nullopt;
    return risk;
}

QString FormatRisk(double risk, const QLocale& locale) {
    const double whole = roundedHalfAway(significant(risk, 2));
    return locale.toString(whole, 'f', 0) + QStringLiteral(" %");
}

} // namespace diurna
