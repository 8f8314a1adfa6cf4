#include "device/PortPath.h"

namespace diurna {

QString portDevicePath(const QString& pattern, int port) {
    QString path = pattern;
    path.replace(QLatin1String("{n0}"), QString::number(port - 1));
    path.replace(QLatin1String("{n}"), QString::number(port));
    return path;
}

} // namespace diurna
