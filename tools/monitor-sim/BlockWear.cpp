#include "BlockWear.h"

#include "WearDice.h"
#include "device/records/MinuteStamp.h"

#include <algorithm>
#include <array>

namespace diurna::sim {
namespace {

constexpr int kFirstPlanBlock = 25;
// The error codes of failed measurements, worn in turn: the period marks (2 asleep, 3 awake) and
// the failures 4 to 7.
constexpr std::array<uint8_t, 6> kErrorCodes{2, 3, 4, 5, 6, 7};

struct Entry {
    int block;
    int slot;
    MinuteStamp stamp;
};

uint16_t be16(const std::vector<uint8_t>& flash, size_t at) {
    return static_cast<uint16_t>((flash[at] << 8) | flash[at + 1]);
}

// Header offsets are within 32-byte slots of which 16 bytes are stored.
size_t headerAt(size_t offset) {
    return offset / 32 * 16 + offset % 32;
}

uint8_t* entryBytes(std::vector<uint8_t>& flash, int block, int slot) {
    return flash.data() + block * 16 + 1 + slot * 5;
}

// The planned time entries in memory order, with their times.
std::vector<Entry> plannedEntries(const std::vector<uint8_t>& flash, int start, int end) {
    const size_t first = headerAt(160);
    const auto firstStamp =
        static_cast<MinuteStamp>(flash[first] | (flash[first + 1] << 8) | (flash[first + 2] << 16) |
                                 (static_cast<uint32_t>(flash[first + 3]) << 24));
    const DeviceDateTime startTime = splitStamp(firstStamp);
    int year = startTime.year;
    int month = startTime.month;
    std::vector<Entry> entries;
    for (int block = start; block < end; ++block) {
        for (int slot = 0; slot < 3; ++slot) {
            const uint8_t* e = flash.data() + block * 16 + 1 + slot * 5;
            if (e[2] == 0 && e[3] != 0) {
                month = e[3] & 0x0F;
                int marked = (year & ~3) | ((e[3] >> 4) & 3);
                year = marked < year ? marked + 4 : marked;
                continue;
            }
            if (e[0] == 0 && e[1] == 0)
                continue;
            const int value = (e[0] << 8) | e[1];
            entries.push_back(
                {block, slot,
                 minuteStamp(year, month, value >> 11, (value >> 6) & 31, value & 63)});
        }
    }
    return entries;
}

bool awakeAt(const std::vector<uint8_t>& flash, MinuteStamp stamp) {
    const int awake = be16(flash, 8);
    const int asleep = be16(flash, 10);
    const int from = (awake >> 6) * 60 + (awake & 63);
    const int to = (asleep >> 6) * 60 + (asleep & 63);
    const int minute = minuteOfDay(stamp);
    return to < from ? (minute >= from || minute < to) : (minute >= from && minute < to);
}

struct Reading {
    MinuteStamp stamp;
    std::array<uint8_t, 3> values;
};

std::array<uint8_t, 3> measured(WearDice& dice, bool awake) {
    const WearDice::Reading r = dice.reading(awake);
    return {static_cast<uint8_t>(r.diastolic), static_cast<uint8_t>(r.systolic - r.diastolic),
            static_cast<uint8_t>(r.pulse)};
}

// Writes the patient's own records from block `end` on, each month's run opened by a marker as
// the monitor keeps them.
void writeUnplanned(std::vector<uint8_t>& flash, int end, int blockCount,
                    std::vector<Reading> readings) {
    std::sort(readings.begin(), readings.end(),
              [](const Reading& a, const Reading& b) { return a.stamp < b.stamp; });
    int block = end;
    int slot = 0;
    auto put = [&](std::array<uint8_t, 5> bytes) {
        if (block >= blockCount)
            return;
        std::copy(bytes.begin(), bytes.end(), entryBytes(flash, block, slot));
        if (++slot == 3) {
            slot = 0;
            ++block;
        }
    };
    for (size_t i = 0; i < readings.size();) {
        const DeviceDateTime t = splitStamp(readings[i].stamp);
        size_t run = 1;
        while (i + run < readings.size()) {
            const DeviceDateTime next = splitStamp(readings[i + run].stamp);
            if (next.year != t.year || next.month != t.month)
                break;
            ++run;
        }
        const int entries = slot + static_cast<int>(run) + 1;
        const int endBlock = block + entries / 3;
        put({static_cast<uint8_t>(endBlock >> 8), static_cast<uint8_t>(endBlock), 0,
             static_cast<uint8_t>(t.month | ((t.year & 3) << 4)),
             static_cast<uint8_t>((entries % 3) * 5 + 1)});
        for (size_t k = i; k < i + run; ++k) {
            const DeviceDateTime r = splitStamp(readings[k].stamp);
            const int value = r.day * 2048 + r.hour * 64 + r.minute;
            const auto& v = readings[k].values;
            put({static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value), v[0], v[1], v[2]});
        }
        i += run;
    }
}

} // namespace

Expected<int> wearBlockMemory(MonitorState& state, unsigned seed, std::optional<MinuteStamp> until,
                              std::optional<uint8_t> errorCode) {
    std::vector<uint8_t>& flash = state.flash;
    const int blockCount = state.blockCount();
    const int start = be16(flash, 0);
    const int end = be16(flash, 2);
    if (start < kFirstPlanBlock || end >= blockCount || start >= end)
        return Failure{QStringLiteral("the monitor holds no programmed plan")};
    const std::vector<Entry> planned = plannedEntries(flash, start, end);
    if (planned.empty())
        return Failure{QStringLiteral("the programmed plan has no measurement times")};

    auto worn = [&](MinuteStamp stamp) { return !until || stamp < *until; };
    WearDice dice(seed);
    int filled = 0;
    size_t failures = 0;
    for (size_t k = 0; k < planned.size(); ++k) {
        const Entry& entry = planned[k];
        uint8_t* e = entryBytes(flash, entry.block, entry.slot);
        std::array<uint8_t, 3> values{};
        if (k == 3) {
            values = {0, 0, 0}; // the cuff was off: nothing measured
        } else if (k % 17 == 7) {
            values = {1, 0, 0x23}; // failed, event code 23
        } else if (k % 9 == 6) {
            // Failed with an error code where the diastolic pressure goes: no pulse pressure, no
            // pulse.
            const uint8_t code = errorCode.value_or(kErrorCodes[failures++ % kErrorCodes.size()]);
            values = {code, 0, 0};
        } else {
            values = measured(dice, awakeAt(flash, entry.stamp));
        }
        // A time still to come is not measured yet.
        if (!worn(entry.stamp))
            values = {0, 0, 0};
        else
            ++filled;
        std::copy(values.begin(), values.end(), e + 2);
        uint8_t& tag = flash[static_cast<size_t>(entry.block) * 16];
        const int shift = 2 * entry.slot + 2;
        tag = static_cast<uint8_t>(tag & ~(3 << shift));
        if (k % 11 == 5 && worn(entry.stamp))
            tag = static_cast<uint8_t>(tag | (1 << shift)); // a noisy reading
    }

    auto near = [&](size_t k, int minutes) {
        return planned[std::min(k, planned.size() - 1)].stamp + minutes;
    };
    std::vector<Reading> own{{near(10, 7), measured(dice, awakeAt(flash, near(10, 7)))},
                             {near(20, 3), {255, 0, 0}},
                             {near(30, 5), {1, 0, 0x31}}};
    std::erase_if(own, [&](const Reading& r) { return !worn(r.stamp); });
    // Wearing again starts the monitor's own records afresh.
    std::fill(flash.begin() + static_cast<std::ptrdiff_t>(end) * 16, flash.end(), 0);
    writeUnplanned(flash, end, blockCount, own);
    state.dirty = true;
    return filled;
}

} // namespace diurna::sim
