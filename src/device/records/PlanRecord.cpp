#include "device/records/PlanRecord.h"

#include "device/records/Endian.h"
#include "device/records/ShortString.h"

#include <algorithm>
#include <bit>

namespace diurna {

std::array<uint8_t, PlanRecord::kSize> PlanRecord::pack() const {
    std::array<uint8_t, kSize> bytes{};
    std::span<uint8_t> out(bytes);
    out[0] = present;
    putLe32(out, 1, static_cast<uint32_t>(start));
    putLe16(out, 5, hours);
    out[7] = awakeStart.hour;
    out[8] = awakeStart.minute;
    out[9] = asleepStart.hour;
    out[10] = asleepStart.minute;
    out[11] = specialStart.hour;
    out[12] = specialStart.minute;
    out[13] = specialEnd.hour;
    out[14] = specialEnd.minute;
    putLe16(out, 15, awakeInterval);
    putLe16(out, 17, asleepInterval);
    putLe16(out, 19, specialInterval);
    out[21] = specialOn ? 1 : 0;
    for (size_t i = 0; i < floats.size(); ++i)
        putLe32(out, 22 + 4 * i, std::bit_cast<uint32_t>(floats[i]));
    out[70] = modeFlag1;
    out[71] = modeFlag2;
    putLe16(out, 72, option);
    putLe16(out, 74, pressureIndex);
    // Device number area: two zero bytes, then the device number of a monitor not yet read.
    putShortString(out.subspan(78, 11), QByteArrayLiteral("0000000000"));
    std::copy(furtherPlanBytes.begin(), furtherPlanBytes.end(), out.begin() + 89);
    return bytes;
}

PlanRecord PlanRecord::unpack(std::span<const uint8_t, kSize> in) {
    PlanRecord r;
    r.present = in[0];
    r.start = static_cast<MinuteStamp>(getLe32(in, 1));
    r.hours = getLe16(in, 5);
    r.awakeStart = {in[7], in[8]};
    r.asleepStart = {in[9], in[10]};
    r.specialStart = {in[11], in[12]};
    r.specialEnd = {in[13], in[14]};
    r.awakeInterval = getLe16(in, 15);
    r.asleepInterval = getLe16(in, 17);
    r.specialInterval = getLe16(in, 19);
    r.specialOn = in[21] != 0;
    for (size_t i = 0; i < r.floats.size(); ++i)
        r.floats[i] = std::bit_cast<float>(getLe32(in, 22 + 4 * i));
    r.modeFlag1 = in[70];
    r.modeFlag2 = in[71];
    r.option = getLe16(in, 72);
    r.pressureIndex = getLe16(in, 74);
    std::copy_n(in.begin() + 89, r.furtherPlanBytes.size(), r.furtherPlanBytes.begin());
    return r;
}

} // namespace diurna
