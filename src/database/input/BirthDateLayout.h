#pragma once

#include <QDate>
#include <QString>
#include <optional>

namespace diurna {

// The date that stands for a date of birth nobody entered.
inline const QDate kMissingBirthDate{1899, 12, 31};

// The masked date-of-birth input in the order and with the separator of the desktop's short
// date format: two digits of day and month, four of the year ("  .  .    " for day.month.year,
// "    .  .  ." for the year-first formats that end with their separator).
class BirthDateLayout {
  public:
    enum class Order { DayMonthYear, MonthDayYear, YearMonthDay };

    // From a QLocale date format such as "dd.MM.yy", "M/d/yy" or "yyyy. MM. dd."; a format
    // without day, month and year falls back to day.month.year.
    static BirthDateLayout fromShortFormat(const QString& format);

    Order order() const { return order_; }
    const QString& separator() const { return separator_; }
    bool endsWithSeparator() const { return trailing_; }

    // The QLineEdit input mask (digits only, blanks for the empty places).
    QString inputMask() const;
    // The date as the input shows it ("07.03.1961").
    QString text(const QDate& date) const;
    // What the user typed: kMissingBirthDate when every place is empty; nullopt when it is no
    // date of birth (a part missing or not a number, no such day, a year before 1900).
    std::optional<QDate> read(const QString& input) const;

  private:
    BirthDateLayout(Order order, QString separator, bool trailing)
        : order_(order), separator_(std::move(separator)), trailing_(trailing) {}

    Order order_;
    QString separator_;
    bool trailing_;
};

// Whether a stored date of birth (a day count) means "not entered": empty, the day-count origin
// or the day after it.
bool isMissingBirthDate(double dayCount, bool isNull);

} // namespace diurna
