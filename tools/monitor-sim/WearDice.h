#pragma once

#include <array>
#include <cstdint>

namespace diurna::sim {

// A small generator of its own, so that a seed gives the same monitor on every machine.
class WearDice {
  public:
    explicit WearDice(unsigned seed) : state_(seed * 2654435761u + 1) {}
    int around(int centre, int spread) {
        state_ = state_ * 1664525u + 1013904223u;
        return centre + static_cast<int>((state_ >> 8) % static_cast<unsigned>(2 * spread + 1)) -
               spread;
    }

    // Diastolic, systolic and pulse of one reading, at the awake or the asleep level.
    struct Reading {
        int systolic;
        int diastolic;
        int pulse;
    };
    Reading reading(bool awake) {
        const int systolic = awake ? around(128, 12) : around(110, 9);
        const int diastolic = awake ? around(81, 7) : around(66, 6);
        const int pulse = awake ? around(74, 8) : around(59, 5);
        return {systolic, diastolic, pulse};
    }

  private:
    unsigned state_;
};

} // namespace diurna::sim
