#pragma once

#include <QColor>

namespace diurna {

// The colours the charts and the measurement list grade with, by the names a physician knows
// them from the printed charts.
namespace ChartColour {
inline const QColor kGrey{0x80, 0x80, 0x80};
inline const QColor kSilver{0xC0, 0xC0, 0xC0};
inline const QColor kAqua{0x00, 0xFF, 0xFF};
inline const QColor kLime{0x00, 0xFF, 0x00};
inline const QColor kTeal{0x00, 0x80, 0x80};
inline const QColor kRed{0xFF, 0x00, 0x00};
inline const QColor kBlue{0x00, 0x00, 0xFF};
inline const QColor kYellow{0xFF, 0xFF, 0x00};
} // namespace ChartColour

} // namespace diurna
