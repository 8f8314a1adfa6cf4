#pragma once

#include "device/records/DeviceDateTime.h"
#include "device/records/MeasurementRecord.h"

#include <array>
#include <cstdint>
#include <span>

namespace diurna {

// A measurement record prepared for storage (24 bytes): its calendar time and event letter.
struct MeasurementListItem {
    static constexpr size_t kSize = 24;
    // At most this many items are built from one download.
    static constexpr size_t kMaxItems = 1024;

    MinuteStamp stamp = 0;
    DeviceDateTime time;
    char letter = 0; // 0: none
    uint8_t status = 0;
    int16_t systolic = 0;
    int16_t diastolic = 0; // or the record's error code
    uint8_t pulse = 0;     // or an event code

    static MeasurementListItem from(const MeasurementRecord& record);

    std::array<uint8_t, kSize> pack() const;
    static MeasurementListItem unpack(std::span<const uint8_t, kSize> bytes);

    friend bool operator==(const MeasurementListItem&, const MeasurementListItem&) = default;
};

} // namespace diurna
