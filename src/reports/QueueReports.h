#pragma once

#include "analysis/PrintQueue.h"
#include "reports/ExaminationReport.h"

#include <memory>

namespace diurna {

// The report of one print queue of the examination (curve, correlation or histogram pages),
// from the queues of this workstation; `histogramNumbering` numbers the histograms.
std::unique_ptr<ExaminationReport> queueReport(const Session& session,
                                               const ViewedExamination& viewed,
                                               const PrintQueues& queues, PrintQueueKind kind,
                                               bool histogramNumbering);

} // namespace diurna
