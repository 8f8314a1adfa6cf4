#pragma once

#include "database/ColumnDef.h"

#include <QString>
#include <QVariant>

namespace diurna {

// A value read from an older database, turned into what a column of this program's database
// holds, or the reason it cannot be: a number too large for the column, a text where a number
// belongs, a date no calendar has. Sources differ in how they hand values over (typed values,
// texts of numbers, date-times, day counts), so every form that means the value is accepted.
struct LegacyValue {
    QVariant value;
    QString problem; // empty when the value could be taken

    bool ok() const { return problem.isEmpty(); }
};

LegacyValue legacyValue(const ColumnDef& column, const QVariant& source);

} // namespace diurna
