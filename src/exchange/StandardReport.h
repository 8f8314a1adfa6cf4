#pragma once

#include "analysis/PrintQueue.h"
#include "exchange/StandardReportWriter.h"
#include "reports/ReportDocument.h"
#include "reports/ReportSubject.h"

#include <functional>

namespace diurna {

class TDMVesp;
struct Session;

// What the windows add to the standard report saved beside an exchange file: the pages the
// user queued in the viewer (they come first) and the histogram numbering the viewer copied
// last. The command line has neither.
struct QueuedForReport {
    std::function<PrintQueues()> pages;
    std::function<bool()> histogramNumbering;
};

// The standard report that Save and Save and Send write beside the exchange file, for the
// windows and the command line alike: the report composer's PDF export of the examination,
// with the CV report of its patient.
StandardReportWriter standardReportWriter(const Session& session, const TDMVesp& db,
                                          QueuedForReport queued = {});

// The CV report of a patient with the header texts of an examination's report.
ReportDocument examinationCvReport(const Session& session, const TDMVesp& db, int betegAz,
                                   const ReportSubject& subject);

} // namespace diurna
