#pragma once

#include "device/MonitorSettings.h"
#include "device/hex/HexFrame.h"
#include "device/records/DeviceDateTime.h"
#include "device/records/ExamRecord.h"

#include <array>
#include <cstdint>
#include <functional>
#include <span>

namespace diurna {

// The examination header of a hex-family monitor (121 bytes, little-endian). Its fields lie on
// pages 4..8 of memory "N"; the item count travels on page 32 instead.
class HexHeaderRecord {
  public:
    static constexpr size_t kSize = 121;
    // The inflation time factor code of a monitor whose settings page could not be read (a
    // factor of 1).
    static constexpr uint8_t kDefaultInflationFactorCode = 18;

    // For a full programming: the examination, the patient's monitor settings, the monitor's
    // own inflation time factor code, the computer's clock and the number of items.
    static HexHeaderRecord build(const ExamRecord& exam, const MonitorSettings& settings,
                                 uint8_t inflationFactorCode, const DeviceDateTime& programmed,
                                 int itemCount);
    // From memory "N" (at least pages 0..8; a shorter image leaves the rest zero).
    static HexHeaderRecord fromMemory(std::span<const uint8_t> memory);

    // Bytes 2 and 3 of the settings page are the monitor's own and go back as they were read.
    void keepMonitorBytes(const HexPage& settingsPage);

    // Puts every field on its page; `page(n)` gives page n (4..8).
    void layOnto(const std::function<HexPage&(int)>& page) const;

    int programmingYear() const;
    int32_t examKey() const;
    // The examination as the download hands it on: the plan's start as first measurement, its
    // periods, intervals, length and key; the clock fields stay 0.
    ExamRecord examRecord() const;

    const std::array<uint8_t, kSize>& bytes() const { return bytes_; }

  private:
    std::array<uint8_t, kSize> bytes_{};
};

// The settings page as a settings-only programming leaves it: the settings bytes replaced, the
// rest (the intervals among it) as read.
HexPage withMonitorSettings(HexPage settingsPage, const MonitorSettings& settings,
                            uint8_t inflationFactorCode);

} // namespace diurna
