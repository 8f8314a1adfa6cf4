#pragma once

#include <QString>
#include <stdexcept>

namespace diurna {

// An unexpected failure of the database layer. It travels up to the top of the user's action,
// which shows one error box; every multi-row write inside has been rolled back by then.
class DatabaseError : public std::runtime_error {
  public:
    explicit DatabaseError(const QString& message, QString nativeCode = QString(),
                           QString engineText = QString());

    QString message() const { return QString::fromUtf8(what()); }
    // The engine's own error code (SQLite result code, PostgreSQL SQLSTATE), empty when the
    // failure did not come from the engine.
    const QString& nativeCode() const { return nativeCode_; }
    // The engine's own words, without the statement that failed; the message when there are
    // none.
    QString engineText() const { return engineText_.isEmpty() ? message() : engineText_; }

  private:
    QString nativeCode_;
    QString engineText_;
};

} // namespace diurna
