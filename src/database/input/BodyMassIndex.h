#pragma once

#include <QString>

namespace diurna {

// weight / (height / 100)², from the height in cm and the weight in kg as the patient window
// holds them (up to three digits as text); 0 when either is empty, not a number or not positive.
double bodyMassIndex(const QString& heightCm, const QString& weightKg);
// The same with two decimals ("25.00"), as the patient window and the findings show it.
QString bodyMassIndexText(const QString& heightCm, const QString& weightKg);
// The index as the patient window and the printed reports show it: empty when it cannot be
// computed, so that a missing height or weight never reads as a body-mass index of 0.00.
QString shownBodyMassIndex(const QString& heightCm, const QString& weightKg);

} // namespace diurna
