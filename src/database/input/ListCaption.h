#pragma once

#include <QString>

namespace diurna {

// A list window's caption with its count: the caption, six blanks, the number, a blank and the
// counted noun ("Patient      12 patients").
QString countedCaption(const QString& caption, int count, const QString& noun);

} // namespace diurna
