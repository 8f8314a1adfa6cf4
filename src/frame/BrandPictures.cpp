#include "frame/BrandPictures.h"

#include <QString>

namespace diurna {

// Loads from the compiled-in resources; any number outside 1 to 12 returns a null image without
// looking there.
QImage brandPicture(int number) {
    if (number < 1 || number > 12)
        return {};
    return QImage(QStringLiteral(":/brand/KEP%1.jpg").arg(number));
}

QImage programIcon() {
    return QImage(QStringLiteral(":/brand/diurna.png"));
}

} // namespace diurna
