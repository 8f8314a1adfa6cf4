/*
 * Gives each handle its own connection name from a process-wide atomic counter. A moved-from
 * handle is left with an empty name, which the destructor takes as nothing to close or remove.
 */
#include "database/ConnectionHandle.h"

#include <atomic>

namespace diurna {
namespace {

QString uniqueConnectionName() {
    static std::atomic<int> next{0};
    return QStringLiteral("diurna-db-%1").arg(next++);
}

} // namespace

ConnectionHandle::ConnectionHandle(const QString& driver)
    : name_(uniqueConnectionName()), database_(QSqlDatabase::addDatabase(driver, name_)) {}

ConnectionHandle::ConnectionHandle(ConnectionHandle&& other) noexcept
    : name_(std::move(other.name_)), database_(std::move(other.database_)) {
    other.name_.clear();
    other.database_ = QSqlDatabase();
}

ConnectionHandle::~ConnectionHandle() {
    if (name_.isEmpty())
        return;
    database_.close();
    database_ = QSqlDatabase();
    QSqlDatabase::removeDatabase(name_);
}

} // namespace diurna
