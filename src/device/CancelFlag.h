#pragma once

#include <atomic>

namespace diurna {

// Set by the user (Cancel, Esc, Ctrl-C) on any thread; every waiting loop of a transfer tests it.
class CancelFlag {
  public:
    void raise() { raised_.store(true, std::memory_order_relaxed); }
    void clear() { raised_.store(false, std::memory_order_relaxed); }
    bool isRaised() const { return raised_.load(std::memory_order_relaxed); }

  private:
    std::atomic<bool> raised_{false};
};

} // namespace diurna
