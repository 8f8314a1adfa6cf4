#pragma once

#include "device/AnswerKind.h"
#include "device/records/DayTime.h"
#include "device/records/MeasurementRecord.h"

#include <QDateTime>
#include <optional>
#include <vector>

namespace diurna {

// Where the periods of an examination's days lie, as its protocol gives them: the awake window
// runs from the awake start to the asleep start, the special window (when the protocol has one)
// from its start to its end; a window whose end is the earlier spans midnight.
struct ProtocolWindows {
    DayTime awakeStart{6, 0};
    DayTime asleepStart{22, 0};
    bool specialOn = false;
    DayTime specialStart;
    DayTime specialEnd;
};

// One measurement of a download as it is stored (a row of MerErtek).
struct StagedMeasurement {
    int meresSzam = 0; // rank in time order among the download's measurements, from 1
    QDateTime time;    // wall clock, whole minutes
    int esemeny = 0;
    // The pressures, their mean and the noise mark of a reading ("A", "M"); 0 otherwise.
    int systole = 0;
    int diastole = 0;
    int map = 0;
    int zajos = 0;
    // The pulse of a reading, the code of a failed measurement ("?", "!"); 0 otherwise.
    int pulzus = 0;
    bool ebren = false;
    bool normal = true;

    friend bool operator==(const StagedMeasurement&, const StagedMeasurement&) = default;
};

// What a download brings: its measurements numbered in time order, and what it leaves out.
struct StagedDownload {
    std::vector<StagedMeasurement> measurements;
    // Dated now or later (a monitor clock ahead of the computer's): counted again next time.
    int dueLater = 0;
    // The monitor's marks that are not stored (letters "'", "*", "+" and the double quote).
    int notStored = 0;
    // Failures with an error code that no letter stands for: not stored either.
    int unknownErrorCodes = 0;
};

// The event number (MerErtek.Esemeny) an event letter is stored as; nothing for a letter that
// is not stored.
std::optional<int> storedEvent(char letter);

// Makes the measurement list items of the records (those with a stamp, at most 1024, in the
// monitor's order) and stages each dated before `now` whose letter is stored; then numbers them
// 1, 2, ... in time order (items of the same minute in the monitor's order).
StagedDownload stageMeasurements(const std::vector<MeasurementRecord>& records, AnswerKind family,
                                 const ProtocolWindows& windows, const QDateTime& now);

} // namespace diurna
