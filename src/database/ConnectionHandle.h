#pragma once

#include <QSqlDatabase>
#include <QString>

namespace diurna {

// Owns one named Qt SQL connection: closes it and removes its name when it goes.
class ConnectionHandle {
  public:
    // Registers a new connection of the driver ("QSQLITE", "QPSQL") under a unique name.
    explicit ConnectionHandle(const QString& driver);
    ~ConnectionHandle();
    ConnectionHandle(ConnectionHandle&& other) noexcept;
    ConnectionHandle& operator=(ConnectionHandle&&) = delete;
    ConnectionHandle(const ConnectionHandle&) = delete;
    ConnectionHandle& operator=(const ConnectionHandle&) = delete;

    QSqlDatabase& database() { return database_; }

  private:
    QString name_;
    QSqlDatabase database_;
};

} // namespace diurna
