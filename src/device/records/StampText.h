#pragma once

#include "device/records/DayTime.h"
#include "device/records/MinuteStamp.h"

#include <QString>
#include <optional>

namespace diurna {

// "YYYY-MM-DD HH:MM", the form of times on the command line and in exported documents.
QString formatStamp(MinuteStamp stamp);
// Accepts only real calendar times of that form.
std::optional<MinuteStamp> parseStampText(const QString& text);

// "HH:MM"
QString formatDayTime(DayTime time);
std::optional<DayTime> parseDayTime(const QString& text);

} // namespace diurna
