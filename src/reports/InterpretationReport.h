#pragma once

#include "analysis/ExaminationComparison.h"
#include "analysis/Interpretation.h"
#include "reports/ReportDocument.h"
#include "reports/ReportSubject.h"

#include <QDateTime>
#include <QString>
#include <vector>

namespace diurna {

struct Session;

// The guideline interpretation of one examination as it prints: the report page frame around
// its six groups of lines (recording, means, hypertension, dipping and surge, variability,
// office), each line a caption with its value beside it, "—" where an index has no data.
// `printDate` is a wall-clock time (the computer's clock unless given).
ReportDocument interpretationReportDocument(const Session& session,
                                            const Interpretation& interpretation,
                                            const ReportSubject& subject,
                                            const QDateTime& printDate = QDateTime());

// A patient's examinations side by side on one landscape page: the table of the window (a
// header line, then one line per examination, continued on a next page when there are very
// many) and the chart of the means over the dates under it.
ReportDocument comparisonReportDocument(const Session& session,
                                        const std::vector<ComparisonRow>& rows,
                                        const ReportSubject& subject,
                                        const QDateTime& printDate = QDateTime());

} // namespace diurna
