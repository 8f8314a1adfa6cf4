#include "device/DeviceOutcome.h"

namespace diurna {

int outcomeCode(DeviceOutcome outcome) {
    switch (outcome) {
    case DeviceOutcome::Done:
    case DeviceOutcome::BadHeader:
    case DeviceOutcome::MemoryTestFailed:
    case DeviceOutcome::TransferFailed:
        return static_cast<int>(outcome);
    case DeviceOutcome::Cancelled:
    case DeviceOutcome::NoMonitor:
        break;
    }
    return static_cast<int>(DeviceOutcome::TransferFailed);
}

QString describeOutcome(DeviceOutcome outcome) {
    switch (outcome) {
    case DeviceOutcome::Done:
        return QStringLiteral("the transfer succeeded");
    case DeviceOutcome::BadHeader:
        return QStringLiteral("the monitor's memory holds no valid examination header");
    case DeviceOutcome::MemoryTestFailed:
        return QStringLiteral("the monitor's memory test failed");
    case DeviceOutcome::TransferFailed:
        return QStringLiteral("the transfer with the monitor failed");
    case DeviceOutcome::Cancelled:
        return QStringLiteral("the transfer was cancelled");
    case DeviceOutcome::NoMonitor:
        return QStringLiteral("no monitor answered");
    }
    return {};
}

} // namespace diurna
