#pragma once

#include <QDate>
#include <QLocale>
#include <QString>
#include <optional>

namespace diurna {

// What the ten-year cardiovascular risk is computed from (the Framingham cardiovascular-disease
// equation of Anderson, Odell, Wilson and Kannel, 1991). The flags are 0 or 1.
struct CvRiskInputs {
    int female = 0;
    int age = 0;                 // years, 0 to 255
    int systolic = 0;            // office systolic pressure, mmHg
    double totalCholesterol = 0; // mmol/l
    double hdlCholesterol = 0;   // mmol/l
    int ecgHypertrophy = 0;      // left-ventricular hypertrophy on the ECG
    int diabetes = 0;
    int smoker = 0; // a present smoker; past smokers count as none
};

// The age the risk takes: the difference of the two dates read as a date after 1899-12-30, its
// year after 1900 — one more from August on, so a fraction of a year counts as a whole one from
// about seven months. Above 255 gives 255, a birth date after `today` gives 0.
int RiskAge(const QDate& birthDate, const QDate& today);
// The same from the number of days between them.
int RiskAge(qint64 days);

// A cholesterol value in mmol/l: a value in "mg/dl" is divided by 38.7; any other unit text
// ("mmol/l", or none given) is taken as mmol/l already.
double NormaliseCholesterol(double value, const QString& unit);

// The ten-year risk in per cent. nullopt when a logarithm of the equation has no value: an age,
// pressure or cholesterol of zero or below (the callers check that the data are there; these
// inputs can come from a bad row, and no number is better than a wrong one).
std::optional<double> ComputeCvRisk(const CvRiskInputs& inputs);

// The risk to two significant digits, written without decimals in the number format of
// `locale` (thousands separated), followed by " %": 7.56 → "8 %", 99.7 → "100 %".
QString FormatRisk(double risk, const QLocale& locale = QLocale::system());

} // namespace diurna
