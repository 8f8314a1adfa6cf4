/*
 * Applies the typing rules of the protocol's interval and length fields.
 */
#include "examinations/ProtocolInputRules.h"

namespace diurna {

IntervalText correctedInterval(const QString& typed) {
    if (typed.isEmpty())
        return {};
    bool ok = false;
    const int value = typed.toInt(&ok);
    if (!ok || value <= 0)
        return {};
    // The caret flag is set only for a lone digit, which still awaits its second.
    if (value < 10)
        return {QString::number(value * 10), true};
    if (value > 10 && value <= 15)
        return {QStringLiteral("15"), false};
    if (value > 90)
        return {QStringLiteral("90"), false};
    // Rounds up to a multiple of ten: 16 gives 25/10*10 = 20.
    return {QString::number((value + 9) / 10 * 10), false};
}

QString correctedLength(const QString& typed) {
    bool ok = false;
    const int value = typed.toInt(&ok);
    if (!ok || value < 1 || value > 48)
        return {};
    return QString::number(value);
}

} // namespace diurna
