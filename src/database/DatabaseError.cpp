/*
 * Keeps the message as the runtime_error text, converted from QString, and stores the engine's
 * code and text beside it.
 */
#include "database/DatabaseError.h"

namespace diurna {

DatabaseError::DatabaseError(const QString& message, QString nativeCode, QString engineText)
    : std::runtime_error(message.toStdString()), nativeCode_(std::move(nativeCode)),
      engineText_(std::move(engineText)) {}

} // namespace diurna
