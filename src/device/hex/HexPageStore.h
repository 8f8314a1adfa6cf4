#pragma once

#include "device/hex/HexFrame.h"
#include "device/hex/HexLayout.h"

#include <array>

namespace diurna {

// The pages of memory "N" that travel in bulk, 3..252, each with a flag set once it crossed the
// line intact. Pages outside that range have no slot.
class HexPageStore {
  public:
    static constexpr int kFirstPage = kHexFirstReadPage;
    static constexpr int kLastPage = kHexLastPage;
    static constexpr int kSlots = kLastPage - kFirstPage + 1;

    static bool holds(int page) { return page >= kFirstPage && page <= kLastPage; }

    // `page` must be held.
    HexPage& page(int page) { return pages_[slot(page)]; }
    const HexPage& page(int page) const { return pages_[slot(page)]; }
    bool done(int page) const { return done_[slot(page)]; }
    void markDone(int page) { done_[slot(page)] = true; }
    void clearDone() { done_.fill(false); }

  private:
    static size_t slot(int page) { return static_cast<size_t>(page - kFirstPage); }

    std::array<HexPage, kSlots> pages_{};
    std::array<bool, kSlots> done_{};
};

} // namespace diurna
