#pragma once

#include "exchange/ExchangeTexts.h"
#include "exchange/StandardReportWriter.h"

namespace diurna {

class TDMVesp;

// The standard report that Save and Save and Send write beside the exchange file, for the
// windows and the command line alike.
StandardReportWriter standardReportWriter(const TDMVesp& db, const TextLookup& texts);

} // namespace diurna
