#pragma once

#include "frame/Expected.h"

#include <QByteArray>
#include <QFileDevice>
#include <QString>

namespace diurna {

// Owner read/write only: for files that may hold a password.
inline constexpr QFileDevice::Permissions kPrivateFile =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// Writes `contents` to a temporary file beside `path`, flushes it to disk and renames it into
// place, so a crash leaves either the old file or the new one, never a torn one.
Outcome writeFileAtomically(const QString& path, const QByteArray& contents,
                            QFileDevice::Permissions permissions = kPrivateFile);

Expected<QByteArray> readWholeFile(const QString& path);

} // namespace diurna
