#pragma once

#include "database/SqlRunner.h"

#include <functional>
#include <vector>

namespace diurna {

// The one transaction of a connection. Scopes nest: only the outermost begins and commits; an
// inner scope that ends without committing marks the whole transaction for rollback, so an
// action never stores part of its rows.
class TransactionControl {
  public:
    explicit TransactionControl(SqlRunner& sql) : sql_(sql) {}

    void begin();
    void commit();
    void rollback() noexcept;
    bool active() const { return depth_ > 0; }

    // Runs `step` once the outermost transaction has committed (at once when none is open);
    // dropped on rollback. For notifications that must not announce rows that were undone.
    void afterCommit(std::function<void()> step);

  private:
    SqlRunner& sql_;
    int depth_ = 0;
    bool rollbackOnly_ = false;
    std::vector<std::function<void()>> pending_;
};

} // namespace diurna
