/*
 * Builds a preset's display name from its values; for example, 15, 30, no special period and 24
 * hours give "15/30 (24h)".
 */
#include "examinations/Preset.h"

namespace diurna {

QString Preset::displayName() const {
    QString text = QStringLiteral("%1/%2").arg(awakeInterval).arg(asleepInterval);
    if (hasSpecialPeriod())
        text += QStringLiteral("/%1").arg(specialInterval);
    return text + QStringLiteral(" (%1h)").arg(hours);
}

} // namespace diurna
