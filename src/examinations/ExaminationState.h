#pragma once

#include <QString>

namespace diurna {

// The states of an examination (Vizsgalat.VizsTipus) and the device letter of the monitors this
// program programs (Vizsgalat.MuszTipus).
inline const QString kProgrammed = QStringLiteral("L");
inline const QString kDownloaded = QStringLiteral("F");
inline const QString kClosed = QStringLiteral("Z");
inline const QString kDeviceLetterD = QStringLiteral("D");

} // namespace diurna
