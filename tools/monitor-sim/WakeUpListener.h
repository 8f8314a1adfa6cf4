#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>

namespace diurna::sim {

// Watches the bytes a sleeping monitor hears for the tail of the program's wake-up string.
class WakeUpListener {
  public:
    // True when `byte` completes the wake-up tail.
    bool hear(std::uint8_t byte) {
        std::rotate(recent_.begin(), recent_.begin() + 1, recent_.end());
        recent_.back() = byte;
        return std::equal(recent_.begin(), recent_.end(), kTail.begin());
    }
    void forget() { recent_ = {}; }

  private:
    static constexpr std::string_view kTail = "TOOOOV";
    std::array<std::uint8_t, kTail.size()> recent_{};
};

} // namespace diurna::sim
