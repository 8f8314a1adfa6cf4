#include "database/TransactionControl.h"

#include "database/DatabaseError.h"

#include <QtGlobal>

namespace diurna {

void TransactionControl::begin() {
    if (depth_ == 0) {
        // SQLite: take the write lock at once, so two writers queue on the busy time-out instead
        // of failing when a reader tries to become a writer.
        sql_.executeDirect(sql_.dialect() == SqlDialect::Sqlite ? QStringLiteral("BEGIN IMMEDIATE")
                                                                : QStringLiteral("BEGIN"));
        sql_.setInTransaction(true);
        rollbackOnly_ = false;
        pending_.clear();
    }
    ++depth_;
}

void TransactionControl::commit() {
    if (depth_ == 0)
        throw DatabaseError(QStringLiteral("commit without a transaction"));
    if (depth_ > 1) {
        --depth_;
        return;
    }
    if (rollbackOnly_) {
        rollback();
        throw DatabaseError(QStringLiteral("a step of this action failed; nothing was stored"));
    }
    try {
        sql_.executeDirect(QStringLiteral("COMMIT"));
    } catch (const DatabaseError&) {
        rollback();
        throw;
    }
    depth_ = 0;
    sql_.setInTransaction(false);
    std::vector<std::function<void()>> steps;
    steps.swap(pending_);
    for (const auto& step : steps)
        step();
}

void TransactionControl::rollback() noexcept {
    if (depth_ == 0)
        return;
    if (depth_ > 1) {
        --depth_;
        rollbackOnly_ = true;
        return;
    }
    depth_ = 0;
    rollbackOnly_ = false;
    pending_.clear();
    try {
        sql_.executeDirect(QStringLiteral("ROLLBACK"));
    } catch (const DatabaseError& error) {
        // The engine may already have ended the transaction (a lost connection); nothing is left
        // to undo on this side.
        qWarning("rollback failed: %s", error.what());
    }
    sql_.setInTransaction(false);
}

void TransactionControl::afterCommit(std::function<void()> step) {
    if (depth_ == 0)
        step();
    else
        pending_.push_back(std::move(step));
}

} // namespace diurna
