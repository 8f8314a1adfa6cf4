#pragma once

#include "device/records/MinuteStamp.h"

#include <array>
#include <cstdint>
#include <span>

namespace diurna {

// One decoded entry of a monitor's memory (12 bytes).
struct MeasurementRecord {
    static constexpr size_t kSize = 12;
    // At most this many are handed back from one download.
    static constexpr size_t kMaxPerDownload = 744;

    enum Flag : uint8_t {
        kNothingMeasured = 1,
        kEventWithCode = 2,     // diastolic nonzero, pulse pressure zero, pulse nonzero
        kEventMark = 4,         // the patient's mark: diastolic 255, nothing else
        kPlanned = 8,           // inside the programmed plan
        kMeasurementError = 64, // error code in the diastolic byte
    };

    MinuteStamp stamp = 0;
    uint8_t flags = 0;
    uint8_t status = 0; // 0..3
    int32_t systolic = 0;
    uint8_t diastolic = 0; // or an error code
    uint8_t pulse = 0;     // or an event code

    bool has(Flag flag) const { return (flags & flag) != 0; }

    std::array<uint8_t, kSize> pack() const;
    static MeasurementRecord unpack(std::span<const uint8_t, kSize> bytes);

    friend bool operator==(const MeasurementRecord&, const MeasurementRecord&) = default;
};

} // namespace diurna
