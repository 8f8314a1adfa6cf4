#pragma once

#include "device/DeviceOutcome.h"
#include "device/records/IdentificationRecord.h"

#include <QString>
#include <cstdint>

namespace diurna {

struct ProgramResult {
    DeviceOutcome outcome = DeviceOutcome::TransferFailed;
    // The monitor's memory was touched: the examination it held before is gone.
    bool monitorOverwritten = false;
    // The request's record with the monitor's device number and status bytes filled in.
    IdentificationRecord identification;
    // A settings-only programming of the hex family reads back the examination key the monitor
    // holds, for the settings window; -1 when it was not read.
    int32_t monitorExamKey = -1;
    // Why it failed, in English, when the protocol knows more than the outcome says.
    QString detail;

    bool succeeded() const { return outcome == DeviceOutcome::Done; }
};

} // namespace diurna
