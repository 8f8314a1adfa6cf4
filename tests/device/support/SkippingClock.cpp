#include "SkippingClock.h"

#include <chrono>

namespace diurna::test {

int64_t SkippingClock::milliseconds() const {
    using namespace std::chrono;
    return duration_cast<std::chrono::milliseconds>(steady_clock::now().time_since_epoch())
               .count() +
           skipped_;
}

} // namespace diurna::test
