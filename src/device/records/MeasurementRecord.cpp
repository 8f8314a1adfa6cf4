#include "device/records/MeasurementRecord.h"

#include "device/records/Endian.h"

namespace diurna {

std::array<uint8_t, MeasurementRecord::kSize> MeasurementRecord::pack() const {
    std::array<uint8_t, kSize> bytes{};
    std::span<uint8_t> out(bytes);
    putLe32(out, 0, static_cast<uint32_t>(stamp));
    out[4] = flags;
    out[5] = status;
    putLe32(out, 6, static_cast<uint32_t>(systolic));
    out[10] = diastolic;
    out[11] = pulse;
    return bytes;
}

MeasurementRecord MeasurementRecord::unpack(std::span<const uint8_t, kSize> in) {
    MeasurementRecord r;
    r.stamp = static_cast<MinuteStamp>(getLe32(in, 0));
    r.flags = in[4];
    r.status = in[5];
    r.systolic = static_cast<int32_t>(getLe32(in, 6));
    r.diastolic = in[10];
    r.pulse = in[11];
    return r;
}

} // namespace diurna
