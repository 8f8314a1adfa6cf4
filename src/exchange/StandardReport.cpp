#include "exchange/StandardReport.h"

#include "exchange/ExaminationSummaryReport.h"

namespace diurna {

StandardReportWriter standardReportWriter(const TDMVesp& db, const TextLookup& texts) {
    // STAND-IN: the place to plug the standard report. Until the report composer can export the
    // standard report set as PDF, a one-page summary of the examination goes with the exchange
    // file; replace this line with the composer's PDF export.
    return examinationSummaryReport(db, texts);
}

} // namespace diurna
