#include "device/records/StampText.h"

#include <QRegularExpression>

namespace diurna {

QString formatStamp(MinuteStamp stamp) {
    const DeviceDateTime t = splitStamp(stamp);
    return QStringLiteral("%1-%2-%3 %4:%5")
        .arg(t.year, 4, 10, QLatin1Char('0'))
        .arg(t.month, 2, 10, QLatin1Char('0'))
        .arg(t.day, 2, 10, QLatin1Char('0'))
        .arg(t.hour, 2, 10, QLatin1Char('0'))
        .arg(t.minute, 2, 10, QLatin1Char('0'));
}

std::optional<MinuteStamp> parseStampText(const QString& text) {
    static const QRegularExpression form(
        QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2}) (\\d{2}):(\\d{2})$"));
    const auto match = form.match(text.trimmed());
    if (!match.hasMatch())
        return std::nullopt;
    const int year = match.captured(1).toInt();
    const int month = match.captured(2).toInt();
    const int day = match.captured(3).toInt();
    const int hour = match.captured(4).toInt();
    const int minute = match.captured(5).toInt();
    if (month < 1 || month > 12 || day < 1 || day > deviceMonthLength(year, month) || hour > 23 ||
        minute > 59)
        return std::nullopt;
    return minuteStamp(year, month, day, hour, minute);
}

QString formatDayTime(DayTime time) {
    return QStringLiteral("%1:%2")
        .arg(time.hour, 2, 10, QLatin1Char('0'))
        .arg(time.minute, 2, 10, QLatin1Char('0'));
}

std::optional<DayTime> parseDayTime(const QString& text) {
    static const QRegularExpression form(QStringLiteral("^(\\d{1,2}):(\\d{2})$"));
    const auto match = form.match(text.trimmed());
    if (!match.hasMatch())
        return std::nullopt;
    const int hour = match.captured(1).toInt();
    const int minute = match.captured(2).toInt();
    if (hour > 23 || minute > 59)
        return std::nullopt;
    return DayTime{static_cast<uint8_t>(hour), static_cast<uint8_t>(minute)};
}

} // namespace diurna
