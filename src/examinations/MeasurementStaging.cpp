/*
 * Turns a monitor's raw measurement records into rows ready to store. Each record that has a stamp
 * becomes a list item, and its letter decides whether it is stored and under which event number.
 * Readings carry pressures and pulse, failures carry an error code, and the protocol windows set
 * the awake and normal marks. Items dated now or later, letters that are not stored and unknown
 * error codes are only counted. The kept items are sorted stably by time and numbered from 1.
 */
#include "examinations/MeasurementStaging.h"

#include "device/records/EventLetter.h"
#include "device/records/MeasurementListItem.h"
#include "examinations/MeasurementTimes.h"
#include "examinations/WallClockStamp.h"

#include <algorithm>
#include <cmath>

namespace diurna {
namespace {

bool isReading(char letter) {
    return letter == 'A' || letter == 'M';
}

bool isFailureWithCode(char letter) {
    return letter == '?' || letter == '!';
}

StagedMeasurement measurementOf(const MeasurementListItem& item, const MeasurementRecord& record,
                                AnswerKind family, const ProtocolWindows& windows, int esemeny) {
    StagedMeasurement m;
    m.time = wallClockOfStamp(item.stamp);
    m.esemeny = esemeny;
    if (isReading(item.letter)) {
        m.systole = item.systolic;
        m.diastole = item.diastolic;
        // The column keeps whole mmHg; a third never ends in a half, so nearest is unambiguous.
        m.map =
            static_cast<int>(std::lround(item.diastolic + (item.systolic - item.diastolic) / 3.0));
        m.zajos = item.status;
        m.pulzus = item.pulse;
    } else if (isFailureWithCode(item.letter)) {
        // The code comes from the raw record read under the answer family, not from the list item.
        m.pulzus = eventCode(record, family);
    }
    const int minute = minuteOfDay(item.stamp);
    m.ebren = inTimeWindow(minute, windows.awakeStart, windows.asleepStart);
    // normal is false only inside a special window that is switched on.
    m.normal =
        !(windows.specialOn && inTimeWindow(minute, windows.specialStart, windows.specialEnd));
    return m;
}

} // namespace

std::optional<int> storedEvent(char letter) {
    switch (letter) {
    case 'A':
        return 0;
    case 'M':
        return 1;
    case 'P':
        return 2;
    case '?':
        return 3;
    case ']':
        return 4;
    case '[':
        return 5;
    case '-':
        return 6;
    case '!':
        return 7;
    default:
        return std::nullopt;
    }
}

StagedDownload stageMeasurements(const std::vector<MeasurementRecord>& records, AnswerKind family,
                                 const ProtocolWindows& windows, const QDateTime& now) {
    StagedDownload staged;
    size_t items = 0;
    for (const MeasurementRecord& record : records) {
        if (record.stamp == 0)
            continue;
        // Only records with a stamp count toward the limit. The first one past the limit stops the
        // loop, so the records after it are dropped without being counted in any total.
        if (++items > MeasurementListItem::kMaxItems)
            break;
        const MeasurementListItem item = MeasurementListItem::from(record);
        const std::optional<int> esemeny = storedEvent(item.letter);
        if (!esemeny) {
            if (item.letter == kUnknownErrorLetter)
                ++staged.unknownErrorCodes;
            else
                ++staged.notStored;
            continue;
        }
        StagedMeasurement m = measurementOf(item, record, family, windows, *esemeny);
        if (m.time >= now) {
            ++staged.dueLater;
            continue;
        }
        staged.measurements.push_back(std::move(m));
    }
    // The sort is stable, so items of the same minute keep the monitor's order; numbering runs
    // only after sorting.
    std::stable_sort(
        staged.measurements.begin(), staged.measurements.end(),
        [](const StagedMeasurement& a, const StagedMeasurement& b) { return a.time < b.time; });
    int number = 0;
    for (StagedMeasurement& m : staged.measurements)
        m.meresSzam = ++number;
    return staged;
}

} // namespace diurna
