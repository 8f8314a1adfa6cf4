/*
 * ("Patients", 3, "rows") gives "Patients", six blanks, then "3 rows".
 */
#include "database/input/ListCaption.h"

namespace diurna {

QString countedCaption(const QString& caption, int count, const QString& noun) {
    return caption + QString(6, QLatin1Char(' ')) + QString::number(count) + QLatin1Char(' ') +
           noun;
}

} // namespace diurna
