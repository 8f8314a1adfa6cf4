/*
 * Computes the body-mass index from height and weight text. A shared parser reduces empty,
 * non-numeric and non-positive input to 0, which the index then reports as 0.
 */
#include "database/input/BodyMassIndex.h"

namespace diurna {
namespace {

// A value that does not parse or is not above zero becomes 0, so a single check later covers all
// three cases.
double positiveNumber(const QString& text) {
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    return ok && value > 0 ? value : 0;
}

} // namespace

double bodyMassIndex(const QString& heightCm, const QString& weightKg) {
    const double height = positiveNumber(heightCm);
    const double weight = positiveNumber(weightKg);
    if (height <= 0 || weight <= 0)
        return 0;
    // Example: 180 cm and 81 kg give 81 / (1.8 × 1.8) = 25.00.
    const double metres = height / 100.0;
    return weight / (metres * metres);
}

QString bodyMassIndexText(const QString& heightCm, const QString& weightKg) {
    return QString::number(bodyMassIndex(heightCm, weightKg), 'f', 2);
}

QString shownBodyMassIndex(const QString& heightCm, const QString& weightKg) {
    return bodyMassIndex(heightCm, weightKg) > 0 ? bodyMassIndexText(heightCm, weightKg)
                                                 : QString();
}

} // namespace diurna
