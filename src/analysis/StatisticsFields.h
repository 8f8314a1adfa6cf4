#pragma once

#include "analysis/StatisticsResult.h"

#include <QString>
#include <QStringList>
#include <map>

namespace diurna {

// What one field of the statistics page shows: its text and, for a maximum or minimum, the time
// it was reached as its hint.
struct StatisticsField {
    QString text;
    QString hint;
};

// The fields of the statistics page by name: mean, max, min and SD of Sys, Dia, MAP, PP (Dif)
// and HR (Pul) as eaSys, emaxSys, eminSys, esdSys, ...; night dip, PTE and Load of Sys, Dia and
// MAP as ediSys, epteSys, elSys, ... Means, extremes and the rounded SD in "%3d", the others
// rounded in "%6d". Without data every field is empty; without day and night the dips are.
std::map<QString, StatisticsField> statisticsFields(const StatisticsResult& result,
                                                    const QString& dateTimeFormat);

// Every field name, in the page's order: rows Sys, Dia, MAP, PP, HR.
const QStringList& statisticsFieldNames();

} // namespace diurna
