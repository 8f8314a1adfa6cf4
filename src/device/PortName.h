#pragma once

#include <QString>

namespace diurna {

// A port being tried: its number 1..30 (0 when the device file was named directly) and the
// device file it maps to.
struct PortName {
    int number = 0;
    QString path;
};

} // namespace diurna
