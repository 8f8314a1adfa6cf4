#include "HexWear.h"

#include "WearDice.h"
#include "device/records/Bcd.h"

#include <algorithm>
#include <array>
#include <vector>

namespace diurna::sim {
namespace {

constexpr size_t kPlanPage = 7;
constexpr size_t kCountsAt = 32 * 16;
constexpr size_t kForwardStart = 33 * 16;
constexpr size_t kBackwardEnd = 252 * 16 + 3;
constexpr size_t kItem = 7;
constexpr int kMaxPlanItems = 480;
constexpr int kOwnItems = 6;
constexpr uint8_t kNoiseBit = 0x80;

// Error codes of the diastolic byte with a zero pulse: the patient's mark, the monitor's failures
// and period marks, and a failed measurement with its event code.
constexpr uint8_t kEventMark = 1;
constexpr uint8_t kCuffError = 2;
constexpr uint8_t kAsleepMark = 3;
constexpr uint8_t kAwakeMark = 4;
constexpr uint8_t kFailedWithCode = 5;

struct PlannedItem {
    size_t at;
    MinuteStamp stamp;
};

int be16(const std::vector<uint8_t>& memory, size_t at) {
    return memory[at] << 8 | memory[at + 1];
}

// The programmed year, and the year of an item's two bits near it.
int programmedYear(const std::vector<uint8_t>& memory) {
    return memory[kPlanPage * 16] | memory[kPlanPage * 16 + 1] << 8;
}

int itemYear(int context, int bits) {
    if ((context & 3) == 3 && bits == 0)
        return (context & ~3) + 4;
    return (context & ~3) | bits;
}

MinuteStamp itemStamp(const uint8_t* item, int year) {
    return minuteStamp(itemYear(year, item[1] >> 6), fromBcd(item[0] & 0x1F),
                       fromBcd(item[1] & 0x3F), fromBcd(item[2] & 0x7F), fromBcd(item[3] & 0x7F));
}

std::array<uint8_t, 4> timeBytes(MinuteStamp stamp) {
    const DeviceDateTime t = splitStamp(stamp);
    return {toBcd(t.month), static_cast<uint8_t>((t.year & 3) << 6 | toBcd(t.day)), toBcd(t.hour),
            toBcd(t.minute)};
}

bool awakeAt(const std::vector<uint8_t>& memory, MinuteStamp stamp) {
    const uint8_t* starts = memory.data() + kPlanPage * 16 + 6;
    const int from = starts[0] * 60 + starts[1];
    const int to = starts[2] * 60 + starts[3];
    const int minute = minuteOfDay(stamp);
    return to < from ? (minute >= from || minute < to) : (minute >= from && minute < to);
}

std::array<uint8_t, 3> measured(WearDice& dice, bool awake) {
    const WearDice::Reading r = dice.reading(awake);
    return {static_cast<uint8_t>(r.diastolic), static_cast<uint8_t>(r.systolic - r.diastolic),
            static_cast<uint8_t>(r.pulse)};
}

} // namespace

Expected<int> wearHexMemory(MonitorState& state, unsigned seed, std::optional<MinuteStamp> until) {
    std::vector<uint8_t>& memory = state.flash;
    const int forward = be16(memory, kCountsAt);
    if (forward == 0 || forward > kMaxPlanItems)
        return Failure{QStringLiteral("the monitor holds no programmed plan")};
    const int year = programmedYear(memory);
    std::vector<PlannedItem> planned;
    for (int i = 0; i < forward; ++i) {
        const size_t at = kForwardStart + kItem * static_cast<size_t>(i);
        planned.push_back({at, itemStamp(memory.data() + at, year)});
    }
    auto worn = [&](MinuteStamp stamp) { return !until || stamp < *until; };

    WearDice dice(seed);
    int filled = 0;
    for (size_t k = 0; k < planned.size(); ++k) {
        uint8_t* item = memory.data() + planned[k].at;
        std::array<uint8_t, 3> values{};
        if (k == 3)
            values = {0, 0, 0}; // the cuff was off: nothing measured
        else if (k % 17 == 7)
            values = {kFailedWithCode, 23, 0}; // failed, event code 23
        else
            values = measured(dice, awakeAt(memory, planned[k].stamp));
        item[2] = static_cast<uint8_t>(item[2] & ~kNoiseBit);
        if (!worn(planned[k].stamp)) {
            values = {0, 0, 0}; // a time still to come is not measured yet
        } else {
            ++filled;
            if (k % 11 == 5)
                item[2] |= kNoiseBit;
        }
        std::copy(values.begin(), values.end(), item + 4);
    }

    auto near = [&](size_t k, int minutes) {
        return planned[std::min(k, planned.size() - 1)].stamp + minutes;
    };
    struct Own {
        MinuteStamp stamp;
        std::array<uint8_t, 3> values;
    };
    std::vector<Own> own{{near(10, 7), measured(dice, awakeAt(memory, near(10, 7)))},
                         {near(20, 3), {kEventMark, 0, 0}},
                         {near(30, 5), {kFailedWithCode, 31, 0}},
                         {near(15, 4), {kCuffError, 0, 0}},
                         {near(25, 2), {kAsleepMark, 0, 0}},
                         {near(35, 6), {kAwakeMark, 0, 0}}};
    std::erase_if(own, [&](const Own& o) { return !worn(o.stamp); });
    // The monitor adds its own items downward from the end of the memory.
    std::fill(memory.begin() + static_cast<std::ptrdiff_t>(kBackwardEnd - kItem * kOwnItems),
              memory.begin() + static_cast<std::ptrdiff_t>(kBackwardEnd), 0);
    for (size_t k = 0; k < own.size(); ++k) {
        uint8_t* item = memory.data() + kBackwardEnd - kItem * (k + 1);
        const auto time = timeBytes(own[k].stamp);
        std::copy(time.begin(), time.end(), item);
        std::copy(own[k].values.begin(), own[k].values.end(), item + 4);
    }
    memory[kCountsAt + 2] = 0;
    memory[kCountsAt + 3] = static_cast<uint8_t>(own.size());
    state.dirty = true;
    return filled;
}

} // namespace diurna::sim
