#pragma once

#include <QString>
#include <variant>

namespace diurna {

// The value kinds of the clinical tables.
enum class ColumnType {
    Counter,  // 32-bit key filled by the database, read-only to the program
    Integer,  // 32-bit signed
    Short,    // 16-bit signed
    YesNo,    // boolean, never null
    DateTime, // day count since 1899-12-30 with the time of day as fraction (see DayCount.h)
    Float,    // double precision
    Text,     // short text; the input limit, when there is one, is maxLength
    Memo,     // long free text
};

// A column default: none, a number, a flag or a text.
using ColumnDefault = std::variant<std::monostate, int, bool, const char*>;

struct ColumnDef {
    const char* name;
    ColumnType type;
    int maxLength = 0; // characters the editing windows allow; 0 when not fixed
    ColumnDefault defaultValue = {};

    QString qName() const { return QString::fromLatin1(name); }
};

} // namespace diurna
