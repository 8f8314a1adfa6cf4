#include "device/SystemErrorText.h"

#include <cstring>

namespace diurna {

QString shortenedErrorText(const QString& text) {
    qsizetype end = text.size();
    for (const QChar stop : {QLatin1Char('\r'), QLatin1Char('\n')}) {
        const qsizetype at = text.indexOf(stop);
        if (at >= 0 && at < end)
            end = at;
    }
    return text.left(std::min<qsizetype>(end, 255));
}

QString systemErrorText(int errorNumber) {
    return shortenedErrorText(QString::fromLocal8Bit(std::strerror(errorNumber)));
}

} // namespace diurna
