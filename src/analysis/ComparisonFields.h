#pragma once

#include "analysis/ExaminationComparison.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace diurna {

struct Session;

// The side-by-side table as the window and its printed page show it, in the session's language:
// a header per column and one line of cells per examination, oldest first, "—" where an index
// has no data.
struct ComparisonTable {
    enum Column {
        Date,
        Quality,
        TwentyFourHours,
        Awake,
        Asleep,
        DippingRatio,
        Dipping,
        GuidelineClass,
        ColumnCount
    };
    QStringList headers;
    std::vector<QStringList> lines;
};

ComparisonTable comparisonTable(const std::vector<ComparisonRow>& rows, const Session& session);

} // namespace diurna
