#pragma once

#include "risk/CvReportContent.h"
#include "risk/CvReportHeader.h"

#include <QDate>
#include <QLocale>

namespace diurna {

class TDMVesp;
struct Session;

// The CV report: the current patient's cardiovascular risk profile on one page — family
// history, diseases, habits, target organs, the newest laboratory result and the ten-year risk.
// The header texts are set before it is printed; everything else is read when it is prepared,
// so what the risk window stored shows at once.
class TcvrepForm {
  public:
    TcvrepForm(const Session& session, const TDMVesp& dataModule);

    void SetCvReportHeader(const QString& physicianText, const QString& patientText,
                           int birthDateSource, const QString& birthDateText);
    void SetCvReportHeader(const CvReportHeader& header) { header_ = header; }
    const CvReportHeader& header() const { return header_; }

    // The page of the patient selected now, with the age of its risk on `today`.
    CvReportContent prepare(const QDate& today, const QLocale& locale = QLocale::system()) const;
    // The page of that patient (the examination's, when the page is part of its report).
    CvReportContent prepareFor(int betegAz, const QDate& today,
                               const QLocale& locale = QLocale::system()) const;

  private:
    const Session& session_;
    const TDMVesp& data_;
    CvReportHeader header_;
};

// The header the risk window and the patient window print with: the current physician's and
// patient's names ("family first") and the patient's stored date of birth in the program's
// date format `datePattern` (empty when it was never entered).
CvReportHeader cvReportHeaderOfSelection(const TDMVesp& db, const QString& datePattern);

} // namespace diurna
