#pragma once

#include <QString>

namespace diurna {

// An interval field after a change: the text it shows, and whether the caret stands after the
// first digit with the second one chosen, so that the next digit typed replaces it ("1" shows
// "10" with "0" chosen, and typing "5" then gives "15").
struct IntervalText {
    QString text;
    bool secondDigitOpen = false;

    friend bool operator==(const IntervalText&, const IntervalText&) = default;
};

// The interval fields (minutes): empty stays empty; no number or 0 empties the field; 1 to 9
// becomes ten times the digit; 11 to 15 becomes 15; 16 to 90 goes up to the next multiple of
// 10; above 90 is 90.
IntervalText correctedInterval(const QString& typed);
// The length field (hours): 1 to 48 stays; 0, above 48 or no number empties the field.
QString correctedLength(const QString& typed);

} // namespace diurna
