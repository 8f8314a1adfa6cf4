#include "device/records/ExamRecord.h"

#include "device/records/Endian.h"
#include "device/records/ShortString.h"

#include <algorithm>

namespace diurna {
namespace {

void putDayTime(std::span<uint8_t> out, size_t at, DayTime time) {
    out[at] = time.hour;
    out[at + 1] = time.minute;
}

DayTime getDayTime(std::span<const uint8_t> in, size_t at) {
    return DayTime{in[at], in[at + 1]};
}

} // namespace

std::array<uint8_t, ExamRecord::kSize> ExamRecord::pack() const {
    std::array<uint8_t, kSize> bytes{};
    std::span<uint8_t> out(bytes);
    out[0] = format;
    putLe32(out, 1, static_cast<uint32_t>(firstStamp));
    putLe32(out, 5, static_cast<uint32_t>(planStamp));
    putLe32(out, 9, static_cast<uint32_t>(clockStamp));
    putLe16(out, 13, clockSeconds);
    out[15] = planPresent;
    out[16] = specialOn ? 1 : 0;
    putDayTime(out, 17, awakeStart);
    putDayTime(out, 19, asleepStart);
    putDayTime(out, 21, specialStart);
    putDayTime(out, 23, specialEnd);
    putLe16(out, 25, awakeInterval);
    putLe16(out, 27, asleepInterval);
    putLe16(out, 29, specialInterval);
    putLe16(out, 31, hours);
    out[33] = modeByte;
    out[34] = optionByte;
    putLe16(out, 35, maxCuffPressure);
    putShortString(out.subspan(37, 51), textA);
    putLe32(out, 88, static_cast<uint32_t>(examKey));
    for (size_t i = 0; i < values.size(); ++i)
        putLe16(out, 92 + 2 * i, values[i]);
    putShortString(out.subspan(98, 51), textB);
    putShortString(out.subspan(149, 51), textC);
    putShortString(out.subspan(200, 51), textD);
    std::copy(furtherPlanBytes.begin(), furtherPlanBytes.end(), out.begin() + 251);
    return bytes;
}

ExamRecord ExamRecord::unpack(std::span<const uint8_t, kSize> in) {
    ExamRecord r;
    r.format = in[0];
    r.firstStamp = static_cast<MinuteStamp>(getLe32(in, 1));
    r.planStamp = static_cast<MinuteStamp>(getLe32(in, 5));
    r.clockStamp = static_cast<MinuteStamp>(getLe32(in, 9));
    r.clockSeconds = getLe16(in, 13);
    r.planPresent = in[15];
    r.specialOn = in[16] != 0;
    r.awakeStart = getDayTime(in, 17);
    r.asleepStart = getDayTime(in, 19);
    r.specialStart = getDayTime(in, 21);
    r.specialEnd = getDayTime(in, 23);
    r.awakeInterval = getLe16(in, 25);
    r.asleepInterval = getLe16(in, 27);
    r.specialInterval = getLe16(in, 29);
    r.hours = getLe16(in, 31);
    r.modeByte = in[33];
    r.optionByte = in[34];
    r.maxCuffPressure = getLe16(in, 35);
    r.textA = getShortString(in.subspan(37, 51));
    r.examKey = static_cast<int32_t>(getLe32(in, 88));
    for (size_t i = 0; i < r.values.size(); ++i)
        r.values[i] = getLe16(in, 92 + 2 * i);
    r.textB = getShortString(in.subspan(98, 51));
    r.textC = getShortString(in.subspan(149, 51));
    r.textD = getShortString(in.subspan(200, 51));
    std::copy_n(in.begin() + 251, r.furtherPlanBytes.size(), r.furtherPlanBytes.begin());
    return r;
}

uint16_t maxCuffPressureFor(int pressureIndex) {
    static constexpr std::array<uint16_t, 6> kPressures{0, 220, 240, 260, 280, 300};
    if (pressureIndex < 0 || pressureIndex >= static_cast<int>(kPressures.size()))
        return 0;
    return kPressures[static_cast<size_t>(pressureIndex)];
}

} // namespace diurna
