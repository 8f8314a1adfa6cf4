#pragma once

#include "risk/CvReportHeader.h"

#include <memory>

namespace diurna {

class TDMVesp;
class TFormriziko;
struct Session;

// The windows of the cardiovascular risk, made once for the whole run: the risk factor window
// and the CV report's preview, which the patient window's buttons open.
class RiskWindows {
  public:
    RiskWindows(Session& session, TDMVesp& data);
    ~RiskWindows();
    RiskWindows(const RiskWindows&) = delete;
    RiskWindows& operator=(const RiskWindows&) = delete;

    // The risk factor window of the current patient, modally.
    void riskFactors();
    // The CV report of the current patient: the printer check (message 70 without a default
    // printer), then its preview.
    void cvReport();
    // The preview of the current patient's CV report with these header texts, above the window
    // that is open (it is modal to it, so the user comes back to where printing started).
    void previewCvReport(const CvReportHeader& header);

    TFormriziko& riskWindow() const { return *riskWindow_; }

  private:
    Session& session_;
    TDMVesp& data_;
    std::unique_ptr<TFormriziko> riskWindow_;
};

} // namespace diurna
