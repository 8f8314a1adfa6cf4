#include "device/hex/HexHeaderRecord.h"

#include "device/hex/HexLayout.h"
#include "device/records/Endian.h"

#include <algorithm>

namespace diurna {
namespace {

// Record offsets.
constexpr size_t kProgrammedYear = 0; // year (2 bytes), month, day, hour, minute
constexpr size_t kItemCount = 6;
constexpr size_t kCuffType = 47;
constexpr size_t kPressureMode = 48;
constexpr size_t kMonitorBytes = 49; // two bytes the monitor keeps for itself
constexpr size_t kFixedPressure = 51;
constexpr size_t kRepeatFailed = 52;
constexpr size_t kExamKey = 53;
constexpr size_t kSpecialTimes = 87; // start hour, minute, end hour, minute
constexpr size_t kSpecialOn = 91;
constexpr size_t kIntervals = 92;    // awake, asleep, special (2 bytes each)
constexpr size_t kPeriodStarts = 98; // awake hour, minute, asleep hour, minute
constexpr size_t kPlanStart = 102;
constexpr size_t kHours = 106;
constexpr size_t kPressureLimit = 109;

// Where the record's bytes lie on pages 4..8: a run of `length` bytes from `offset` goes to
// `page` from `at`.
struct Run {
    size_t offset;
    int page;
    size_t at;
    size_t length;
};
constexpr std::array<Run, 9> kRuns{{
    {kProgrammedYear, 7, 0, 6},
    {8, 5, 1, 2}, // two zero bytes
    {kCuffType, kHexSettingsPage, 0, 6},
    {kExamKey, kHexExamKeyPage, 0, 4},
    {kSpecialTimes, 4, 6, 5},
    {kIntervals, kHexSettingsPage, 6, 6},
    {kPeriodStarts, 7, 6, 8},
    {kHours, 4, 11, 2},
    {kPressureLimit, kHexSettingsPage, 12, 3}, // limit, inflation check, time factor
}};

// The first six bytes of the settings page, as they also lie in the record from its cuff type
// on: cuff type, pressure mode, the monitor's two bytes (left alone), fixed pressure, repeat.
void putSettings(std::span<uint8_t> six, const MonitorSettings& settings) {
    six[kCuffType - kCuffType] = settings.cuffType;
    six[kPressureMode - kCuffType] = settings.fixedInitialPressure ? 1 : 0;
    six[kFixedPressure - kCuffType] = settings.fixedInitialPressure.value_or(0);
    six[kRepeatFailed - kCuffType] = settings.repeatFailed ? 1 : 0;
}

// The last three settings bytes: pressure limit, inflation check, inflation time factor (the
// monitor's own unless the settings carry a multiplier).
void putInflation(std::span<uint8_t> three, const MonitorSettings& settings, uint8_t factorCode) {
    three[0] = pressureLimitCode(settings.pressureLimit);
    three[1] = settings.inflationCheck ? 1 : 0;
    three[2] = settings.inflationTimeMultiplier
                   ? inflationFactorCode(*settings.inflationTimeMultiplier)
                   : factorCode;
}

void putDayTime(std::span<uint8_t> out, size_t at, DayTime time) {
    out[at] = time.hour;
    out[at + 1] = time.minute;
}

DayTime dayTimeAt(std::span<const uint8_t> in, size_t at) {
    return DayTime{in[at], in[at + 1]};
}

} // namespace

HexHeaderRecord HexHeaderRecord::build(const ExamRecord& exam, const MonitorSettings& settings,
                                       uint8_t inflationFactorCode,
                                       const DeviceDateTime& programmed, int itemCount) {
    HexHeaderRecord record;
    std::span<uint8_t> out(record.bytes_);
    putLe16(out, kProgrammedYear, static_cast<uint16_t>(programmed.year));
    out[2] = static_cast<uint8_t>(programmed.month);
    out[3] = static_cast<uint8_t>(programmed.day);
    out[4] = static_cast<uint8_t>(programmed.hour);
    out[5] = static_cast<uint8_t>(programmed.minute);
    putLe16(out, kItemCount, static_cast<uint16_t>(itemCount));
    putSettings(out.subspan(kCuffType, 6), settings);
    putLe32(out, kExamKey, static_cast<uint32_t>(exam.examKey));
    putDayTime(out, kSpecialTimes, exam.specialStart);
    putDayTime(out, kSpecialTimes + 2, exam.specialEnd);
    out[kSpecialOn] = exam.specialOn ? 1 : 0;
    putLe16(out, kIntervals, exam.awakeInterval);
    putLe16(out, kIntervals + 2, exam.asleepInterval);
    putLe16(out, kIntervals + 4, exam.specialInterval);
    putDayTime(out, kPeriodStarts, exam.awakeStart);
    putDayTime(out, kPeriodStarts + 2, exam.asleepStart);
    putLe32(out, kPlanStart, static_cast<uint32_t>(exam.planStamp));
    putLe16(out, kHours, exam.hours);
    putInflation(out.subspan(kPressureLimit, 3), settings, inflationFactorCode);
    return record;
}

HexHeaderRecord HexHeaderRecord::fromMemory(std::span<const uint8_t> memory) {
    HexHeaderRecord record;
    for (const Run& run : kRuns) {
        const size_t from = static_cast<size_t>(run.page * kHexPageSize) + run.at;
        for (size_t i = 0; i < run.length && from + i < memory.size(); ++i)
            record.bytes_[run.offset + i] = memory[from + i];
    }
    return record;
}

void HexHeaderRecord::keepMonitorBytes(const HexPage& settingsPage) {
    bytes_[kMonitorBytes] = settingsPage[2];
    bytes_[kMonitorBytes + 1] = settingsPage[3];
}

void HexHeaderRecord::layOnto(const std::function<HexPage&(int)>& page) const {
    for (const Run& run : kRuns) {
        HexPage& target = page(run.page);
        std::copy_n(bytes_.begin() + static_cast<std::ptrdiff_t>(run.offset), run.length,
                    target.begin() + static_cast<std::ptrdiff_t>(run.at));
    }
}

int HexHeaderRecord::programmingYear() const {
    return getLe16(bytes_, kProgrammedYear);
}

int32_t HexHeaderRecord::examKey() const {
    return static_cast<int32_t>(getLe32(bytes_, kExamKey));
}

ExamRecord HexHeaderRecord::examRecord() const {
    const std::span<const uint8_t> in(bytes_);
    ExamRecord exam;
    exam.planStamp = static_cast<MinuteStamp>(getLe32(in, kPlanStart));
    exam.firstStamp = exam.planStamp;
    exam.specialStart = dayTimeAt(in, kSpecialTimes);
    exam.specialEnd = dayTimeAt(in, kSpecialTimes + 2);
    exam.specialOn = in[kSpecialOn] != 0;
    exam.awakeInterval = getLe16(in, kIntervals);
    exam.asleepInterval = getLe16(in, kIntervals + 2);
    exam.specialInterval = getLe16(in, kIntervals + 4);
    exam.awakeStart = dayTimeAt(in, kPeriodStarts);
    exam.asleepStart = dayTimeAt(in, kPeriodStarts + 2);
    exam.hours = getLe16(in, kHours);
    exam.examKey = examKey();
    return exam;
}

HexPage withMonitorSettings(HexPage settingsPage, const MonitorSettings& settings,
                            uint8_t inflationFactorCode) {
    std::span<uint8_t> page(settingsPage);
    putSettings(page.subspan(0, 6), settings);
    putInflation(page.subspan(12, 3), settings, inflationFactorCode);
    return settingsPage;
}

} // namespace diurna
