#pragma once

#include "database/DataModule.h"

namespace diurna::bench {

// The same pseudo-random numbers on every run, so that timings compare across builds.
class BenchRandom {
  public:
    int next(int spread) {
        seed_ = seed_ * 1103515245u + 12345u;
        return static_cast<int>((seed_ >> 16) % static_cast<unsigned>(spread));
    }

  private:
    unsigned seed_ = 12345;
};

// One examination as a download stores it.
struct BenchExamination {
    int betegAz = 1;
    int number = 1;   // VizsNev
    double start = 0; // day count, wall clock
    int count = 744;  // readings
    int stepMinutes = 4;
    int protocolHours = 0; // > 0: a stored schedule of 15/30 minutes over these hours
    bool failures = false; // one reading in 40 a failed one without values
};

// Stores the examination with its six switches (awake 06:00 to 22:00) and its readings: awake
// around 128/80, asleep around 112/68, a special interval every morning, one in 25 invalid.
// Runs in the caller's transaction; returns the examination's key.
int storeExamination(TDMVesp& db, const BenchExamination& exam, BenchRandom& random);

} // namespace diurna::bench
