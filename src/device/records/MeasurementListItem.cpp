#include "device/records/MeasurementListItem.h"

#include "device/records/Endian.h"
#include "device/records/EventLetter.h"

namespace diurna {

MeasurementListItem MeasurementListItem::from(const MeasurementRecord& record) {
    MeasurementListItem item;
    item.stamp = record.stamp;
    item.time = splitStamp(record.stamp);
    item.letter = eventLetter(record);
    item.status = record.status;
    item.systolic = static_cast<int16_t>(record.systolic);
    item.diastolic = record.diastolic;
    item.pulse = record.pulse;
    return item;
}

std::array<uint8_t, MeasurementListItem::kSize> MeasurementListItem::pack() const {
    std::array<uint8_t, kSize> bytes{};
    std::span<uint8_t> out(bytes);
    putLe32(out, 0, static_cast<uint32_t>(stamp));
    const int parts[] = {time.year, time.month, time.day, time.hour, time.minute, time.second};
    for (size_t i = 0; i < 6; ++i)
        putLe16(out, 4 + 2 * i, static_cast<uint16_t>(parts[i]));
    // A one-character length-prefixed string.
    out[16] = letter != 0 ? 1 : 0;
    out[17] = static_cast<uint8_t>(letter);
    out[18] = status;
    putLe16(out, 19, static_cast<uint16_t>(systolic));
    putLe16(out, 21, static_cast<uint16_t>(diastolic));
    out[23] = pulse;
    return bytes;
}

MeasurementListItem MeasurementListItem::unpack(std::span<const uint8_t, kSize> in) {
    MeasurementListItem item;
    item.stamp = static_cast<MinuteStamp>(getLe32(in, 0));
    int parts[6];
    for (size_t i = 0; i < 6; ++i)
        parts[i] = static_cast<int16_t>(getLe16(in, 4 + 2 * i));
    item.time = {parts[0], parts[1], parts[2], parts[3], parts[4], parts[5]};
    item.letter = in[16] != 0 ? static_cast<char>(in[17]) : char{0};
    item.status = in[18];
    item.systolic = static_cast<int16_t>(getLe16(in, 19));
    item.diastolic = static_cast<int16_t>(getLe16(in, 21));
    item.pulse = in[23];
    return item;
}

} // namespace diurna
