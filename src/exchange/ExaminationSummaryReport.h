#pragma once

#include "exchange/ExchangeTexts.h"
#include "exchange/StandardReportWriter.h"

namespace diurna {

class TDMVesp;

// A one-page PDF that names the examination: the report page frame (brand, title, patient,
// physician, print date, company lines) and the examination's number, start, protocol and
// number of measurements. Needs a GUI application (fonts) to paint.
StandardReportWriter examinationSummaryReport(const TDMVesp& db, const TextLookup& texts);

} // namespace diurna
