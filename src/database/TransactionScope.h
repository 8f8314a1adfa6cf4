#pragma once

namespace diurna {

class TDMVesp;
class TransactionControl;

// Guards every write of several rows: begins a transaction, `commit()` stores it, leaving the
// scope without commit (an exception, an early return) rolls it back.
//
//     TransactionScope scope(db);
//     ... writes ...
//     scope.commit();
class TransactionScope {
  public:
    explicit TransactionScope(TDMVesp& database);
    explicit TransactionScope(TransactionControl& control);
    ~TransactionScope();
    TransactionScope(const TransactionScope&) = delete;
    TransactionScope& operator=(const TransactionScope&) = delete;

    void commit();

  private:
    TransactionControl& control_;
    bool finished_ = false;
};

} // namespace diurna
