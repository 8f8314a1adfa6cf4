/*
 * Reads a locale short date format into three values: the order of day, month and year, the
 * separator after the first part, and whether text follows the last part. Every later method works
 * only from these three values. They build the QLineEdit mask, write a date in that layout and
 * read typed text back into a date or a refusal.
 */
#include "database/input/BirthDateLayout.h"

#include <QStringList>
#include <array>

namespace diurna {
namespace {

// Years before this are refused by read(), so the 1899 date that marks a missing birth date can
// never come from typed digits.
constexpr int kFirstYear = 1900;

// A format letter and the run of that letter at its first occurrence in the format.
struct Field {
    QChar letter;
    int start = -1;
    int end = -1; // one past the last letter of the run
};

// Characters an input mask reads as instructions; a separator holding one is escaped.
bool isMaskCharacter(QChar c) {
    return QStringLiteral("AaNnXx90Dd#HhBb><![]{}\\;").contains(c);
}

QString escapedForMask(const QString& text) {
    QString escaped;
    for (QChar c : text) {
        if (isMaskCharacter(c))
            escaped += QLatin1Char('\\');
        escaped += c;
    }
    return escaped;
}

// An empty part counts as not a number, so "12..1961" is refused rather than read with a zero.
bool allDigits(const QString& text) {
    for (QChar c : text)
        if (!c.isDigit())
            return false;
    return !text.isEmpty();
}

// The width of each part in the layout's order.
std::array<int, 3> widthsOf(BirthDateLayout::Order order) {
    // The year is four places wide and both orders other than year-first end with it.
    return order == BirthDateLayout::Order::YearMonthDay ? std::array<int, 3>{4, 2, 2}
                                                         : std::array<int, 3>{2, 2, 4};
}

} // namespace

// A format lacking any of the three letters falls back to day.month.year with a dot and no
// trailing separator. Example "M/d/yy": month 0–1, day 2–3, year 4–6, so the order is
// month-day-year with separator "/" and no trailing separator.
BirthDateLayout BirthDateLayout::fromShortFormat(const QString& format) {
    std::array<Field, 3> fields{Field{QLatin1Char('d')}, Field{QLatin1Char('M')},
                                Field{QLatin1Char('y')}};
    for (Field& field : fields) {
        field.start = format.indexOf(field.letter);
        if (field.start < 0)
            return BirthDateLayout(Order::DayMonthYear, QStringLiteral("."), false);
        field.end = field.start;
        while (field.end < format.size() && format.at(field.end) == field.letter)
            ++field.end;
    }
    const Field& day = fields[0];
    const Field& month = fields[1];
    const Field& year = fields[2];
    Order order = Order::DayMonthYear;
    // A leading year decides first. Otherwise month before day gives month-day-year, and
    // everything else stays day-month-year.
    if (year.start < day.start && year.start < month.start)
        order = Order::YearMonthDay;
    else if (month.start < day.start)
        order = Order::MonthDayYear;

    std::array<const Field*, 3> parts{&day, &month, &year};
    if (order == Order::MonthDayYear)
        parts = {&month, &day, &year};
    else if (order == Order::YearMonthDay)
        parts = {&year, &month, &day};

    // Only the gap between the first two parts is read and trimmed; for "yyyy. MM. dd." that gives
    // ".". The second gap is assumed to be the same.
    QString separator = format.mid(parts[0]->end, parts[1]->start - parts[0]->end).trimmed();
    // A format that separates with blanks only (the month written as a word) gets dots, which a
    // masked input can show between digits.
    if (separator.isEmpty())
        separator = QStringLiteral(".");
    // In "yyyy. MM. dd." the "." after the day makes this true.
    const bool trailing = !format.mid(parts[2]->end).trimmed().isEmpty();
    return BirthDateLayout(order, separator, trailing);
}

// For day.month.year with "." this gives "99.99.9999; ". The "; " makes a blank the placeholder
// shown for empty places.
QString BirthDateLayout::inputMask() const {
    const QString separator = escapedForMask(separator_);
    QStringList parts;
    for (int width : widthsOf(order_))
        parts << QString(width, QLatin1Char('9'));
    return parts.join(separator) + (trailing_ ? separator : QString()) + QStringLiteral("; ");
}

QString BirthDateLayout::text(const QDate& date) const {
    // Zero-padding matches the mask widths: 7 March 1961 gives "07", "03" and "1961".
    const QString day = QStringLiteral("%1").arg(date.day(), 2, 10, QLatin1Char('0'));
    const QString month = QStringLiteral("%1").arg(date.month(), 2, 10, QLatin1Char('0'));
    const QString year = QStringLiteral("%1").arg(date.year(), 4, 10, QLatin1Char('0'));
    QStringList parts;
    switch (order_) {
    case Order::DayMonthYear:
        parts = {day, month, year};
        break;
    case Order::MonthDayYear:
        parts = {month, day, year};
        break;
    case Order::YearMonthDay:
        parts = {year, month, day};
        break;
    }
    return parts.join(separator_) + (trailing_ ? separator_ : QString());
}

std::optional<QDate> BirthDateLayout::read(const QString& input) const {
    // A trailing separator leaves a fourth, blank part, which is dropped before counting.
    QStringList parts = input.split(separator_);
    if (trailing_ && parts.size() == 4 && parts.last().trimmed().isEmpty())
        parts.removeLast();
    // A wrong number of parts means a missing date only when the whole input is blank; otherwise
    // the input is refused.
    if (parts.size() != 3)
        return input.trimmed().isEmpty() ? std::optional<QDate>(kMissingBirthDate) : std::nullopt;
    for (QString& part : parts)
        part = part.trimmed();
    // An untouched masked field, such as "  .  .    ", splits into three blank parts and counts as
    // not entered.
    if (parts[0].isEmpty() && parts[1].isEmpty() && parts[2].isEmpty())
        return kMissingBirthDate;
    for (const QString& part : parts)
        if (!allDigits(part))
            return std::nullopt;
    int day = 0, month = 0, year = 0;
    switch (order_) {
    case Order::DayMonthYear:
        day = parts[0].toInt(), month = parts[1].toInt(), year = parts[2].toInt();
        break;
    case Order::MonthDayYear:
        month = parts[0].toInt(), day = parts[1].toInt(), year = parts[2].toInt();
        break;
    case Order::YearMonthDay:
        year = parts[0].toInt(), month = parts[1].toInt(), day = parts[2].toInt();
        break;
    }
    // QDate rejects days that do not exist, such as 31.02.1961, and the year check refuses 1899.
    const QDate date(year, month, day);
    if (year < kFirstYear || !date.isValid())
        return std::nullopt;
    return date;
}

// A null value, day count 0 and day count 1 all mean not entered.
bool isMissingBirthDate(double dayCount, bool isNull) {
    return isNull || dayCount == 0 || dayCount == 1;
}

} // namespace diurna
