#pragma once

#include "device/records/DayTime.h"
#include "device/records/MinuteStamp.h"

#include <array>
#include <cstdint>
#include <span>

namespace diurna {

// The measurement protocol as the programming window hands it on (137 bytes, little-endian).
struct PlanRecord {
    static constexpr size_t kSize = 137;
    static constexpr int kDefaultPressureIndex = 4;

    uint8_t present = 1;
    MinuteStamp start = 0;
    uint16_t hours = 0;
    DayTime awakeStart;
    DayTime asleepStart;
    DayTime specialStart;
    DayTime specialEnd;
    uint16_t awakeInterval = 0;
    uint16_t asleepInterval = 0;
    uint16_t specialInterval = 0;
    bool specialOn = false;
    std::array<float, 12> floats{};
    uint8_t modeFlag1 = 1;
    uint8_t modeFlag2 = 0;
    uint16_t option = 0;
    uint16_t pressureIndex = kDefaultPressureIndex;
    std::array<uint8_t, 48> furtherPlanBytes{};

    std::array<uint8_t, kSize> pack() const;
    static PlanRecord unpack(std::span<const uint8_t, kSize> bytes);

    friend bool operator==(const PlanRecord&, const PlanRecord&) = default;
};

} // namespace diurna
