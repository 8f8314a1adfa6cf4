#include "device/ComputerClock.h"

#include <QDateTime>

namespace diurna {

DeviceDateTime localComputerTime() {
    const QDateTime now = QDateTime::currentDateTime();
    return {now.date().year(), now.date().month(),  now.date().day(),
            now.time().hour(), now.time().minute(), now.time().second()};
}

} // namespace diurna
