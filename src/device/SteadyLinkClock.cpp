#include "device/SteadyLinkClock.h"

#include "device/CancelFlag.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace diurna {

int64_t SteadyLinkClock::milliseconds() const {
    using namespace std::chrono;
    return duration_cast<std::chrono::milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void SteadyLinkClock::sleep(int ms, const CancelFlag* cancel) {
    // Short slices keep a cancel request from waiting out a long pause.
    constexpr int kSliceMs = 20;
    const int64_t end = milliseconds() + ms;
    for (int64_t now = milliseconds(); now < end; now = milliseconds()) {
        if (cancel && cancel->isRaised())
            return;
        std::this_thread::sleep_for(
            std::chrono::milliseconds(std::min<int64_t>(kSliceMs, end - now)));
    }
}

} // namespace diurna
