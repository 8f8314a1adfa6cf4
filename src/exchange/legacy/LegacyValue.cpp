#include "exchange/legacy/LegacyValue.h"

#include "database/DayCount.h"
#include "frame/WallClock.h"

#include <QDateTime>
#include <QRegularExpression>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

namespace diurna {
namespace {

// Day counts of 0100-01-01 and 9999-12-31: outside them a stored date is damage, not a date.
constexpr double kFirstDay = -657434.0;
constexpr double kLastDay = 2958466.0;

LegacyValue refused(const QString& why) {
    return {QVariant(), why};
}

bool isText(const QVariant& value) {
    return value.metaType().id() == QMetaType::QString ||
           value.metaType().id() == QMetaType::QByteArray;
}

std::optional<double> numberOf(const QVariant& source) {
    if (source.metaType().id() == QMetaType::Bool)
        return source.toBool() ? 1.0 : 0.0;
    bool ok = false;
    double number = 0;
    if (isText(source)) {
        const QString text = source.toString().trimmed();
        number = text.toDouble(&ok);
        if (!ok) // texts written with a decimal comma
            number = QString(text).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    } else {
        number = source.toDouble(&ok);
    }
    if (!ok || !std::isfinite(number))
        return std::nullopt;
    return number;
}

LegacyValue wholeNumber(const QVariant& source, double lowest, double highest) {
    const auto number = numberOf(source);
    if (!number)
        return refused(QStringLiteral("\"%1\" is not a number").arg(source.toString()));
    if (*number != std::floor(*number))
        return refused(QStringLiteral("%1 is not a whole number").arg(*number));
    if (*number < lowest || *number > highest)
        return refused(QStringLiteral("%1 is out of range").arg(*number));
    return {static_cast<int>(*number), {}};
}

LegacyValue flag(const QVariant& source) {
    if (isText(source)) {
        const QString text = source.toString().trimmed().toLower();
        if (text == QLatin1String("true") || text == QLatin1String("yes"))
            return {true, {}};
        if (text == QLatin1String("false") || text == QLatin1String("no") || text.isEmpty())
            return {false, {}};
    }
    const auto number = numberOf(source);
    if (!number)
        return refused(QStringLiteral("\"%1\" is not a yes/no value").arg(source.toString()));
    return {*number != 0, {}};
}

std::optional<double> dayCountOfText(const QString& text) {
    // How the readers of other formats write a date-time: ISO 8601, seconds optional. Date and
    // time are read apart: a wall-clock time need not exist in this computer's zone (02:30 on
    // the night the clocks skip it).
    const qsizetype split = text.indexOf(QRegularExpression(QStringLiteral("[ T]")));
    const QDate date = QDate::fromString(text.left(split), Qt::ISODate);
    if (!date.isValid())
        return std::nullopt;
    QTime time(0, 0);
    if (split >= 0) {
        const QString clock = text.mid(split + 1).trimmed();
        time = QTime::fromString(clock, Qt::ISODateWithMs);
        if (!time.isValid())
            return std::nullopt;
    }
    return toDayCount(wallClock(date, time));
}

LegacyValue dateTime(const QVariant& source) {
    std::optional<double> days;
    const int type = source.metaType().id();
    if (type == QMetaType::QDateTime) {
        const QDateTime moment = source.toDateTime();
        if (moment.isValid())
            days = toDayCount(wallClock(moment.date(), moment.time()));
    } else if (type == QMetaType::QDate) {
        if (source.toDate().isValid())
            days = toDayCount(source.toDate());
    } else if (isText(source)) {
        const QString text = source.toString().trimmed();
        days = dayCountOfText(text);
        if (!days) // a day count written out
            days = numberOf(source);
    } else {
        days = numberOf(source);
    }
    if (!days)
        return refused(QStringLiteral("\"%1\" is not a date").arg(source.toString()));
    if (*days < kFirstDay || *days > kLastDay)
        return refused(QStringLiteral("%1 is not a date of any calendar").arg(*days));
    return {*days, {}};
}

} // namespace

LegacyValue legacyValue(const ColumnDef& column, const QVariant& source) {
    if (source.isNull() || !source.isValid()) {
        // A flag has no "unknown": an empty one reads as no, as the windows show it.
        if (column.type == ColumnType::YesNo)
            return {false, {}};
        return {QVariant(), {}};
    }
    switch (column.type) {
    case ColumnType::Counter:
    case ColumnType::Integer:
        return wholeNumber(source, std::numeric_limits<int32_t>::min(),
                           std::numeric_limits<int32_t>::max());
    case ColumnType::Short:
        return wholeNumber(source, std::numeric_limits<int16_t>::min(),
                           std::numeric_limits<int16_t>::max());
    case ColumnType::YesNo:
        return flag(source);
    case ColumnType::DateTime:
        return dateTime(source);
    case ColumnType::Float: {
        const auto number = numberOf(source);
        if (!number)
            return refused(QStringLiteral("\"%1\" is not a number").arg(source.toString()));
        return {*number, {}};
    }
    case ColumnType::Text:
    case ColumnType::Memo:
        return {source.toString(), {}};
    }
    return {source, {}};
}

} // namespace diurna
