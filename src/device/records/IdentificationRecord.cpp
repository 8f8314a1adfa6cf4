#include "device/records/IdentificationRecord.h"

#include "device/records/ShortString.h"

namespace diurna {

std::array<uint8_t, IdentificationRecord::kSize> IdentificationRecord::pack() const {
    std::array<uint8_t, kSize> bytes{};
    std::span<uint8_t> out(bytes);
    putShortString(out.subspan(0, 11), deviceNumber);
    bytes[11] = status1;
    bytes[12] = status2;
    putShortString(out.subspan(13, 9), identificationCode);
    putShortString(out.subspan(22, 51), name);
    putShortString(out.subspan(73, 21), secondText);
    return bytes;
}

IdentificationRecord IdentificationRecord::unpack(std::span<const uint8_t, kSize> bytes) {
    IdentificationRecord record;
    record.deviceNumber = getShortString(bytes.subspan(0, 11));
    record.status1 = bytes[11];
    record.status2 = bytes[12];
    record.identificationCode = getShortString(bytes.subspan(13, 9));
    record.name = getShortString(bytes.subspan(22, 51));
    record.secondText = getShortString(bytes.subspan(73, 21));
    return record;
}

} // namespace diurna
