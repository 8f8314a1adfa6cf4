#pragma once

#include "risk/CvReportHeader.h"
#include "risk/CvRisk.h"

#include <QDate>
#include <QLocale>
#include <QString>
#include <optional>

namespace diurna {

class Row;
class TDMVesp;
struct Session;

// Why a patient's risk cannot be computed: too few data.
enum class MissingRiskData {
    None,
    Patient,        // no such patient
    BirthDate,      // no date of birth, or one that cannot be read
    OfficeReading,  // no office reading
    Laboratory,     // no laboratory result
    Cholesterol,    // a total cholesterol of zero in the newest result
    HdlCholesterol, // an HDL cholesterol of zero in the newest result
    OutOfRange,     // an input the equation cannot take (an age or a pressure of zero)
};

// The inputs of a patient's risk, or which of them is missing.
struct GatheredRiskInputs {
    CvRiskInputs inputs;
    MissingRiskData missing = MissingRiskData::None;

    bool complete() const { return missing == MissingRiskData::None; }
};

// A patient's risk, or which data it lacks.
struct CvRiskEstimate {
    std::optional<double> risk;
    MissingRiskData missing = MissingRiskData::None;
};

// The date of birth the risk of the CV report takes: with StoredBirthDate the patient's
// stored one (none when it was never entered), otherwise the header's text read with
// `datePattern`, the program's date format (none when it is empty or no date).
std::optional<QDate> cvReportBirthDate(const TDMVesp& db, int betegAz, const CvReportHeader& header,
                                       const QString& datePattern);

// The patient's risk inputs: the sex of the patient row, the age on `today`, the systolic mean
// (rounded to the nearest, halves to even) of the readings of the day of the first office
// reading, the newest laboratory result's cholesterol and HDL cholesterol in mmol/l, and the ECG
// hypertrophy, diabetes and present smoking of `profile` (a row of betegadatok).
GatheredRiskInputs gatherCvRiskInputs(const TDMVesp& db, int betegAz,
                                      const std::optional<QDate>& birthDate, const Row& profile,
                                      const QDate& today);
CvRiskEstimate estimateCvRisk(const GatheredRiskInputs& gathered);

// The risk line as it prints: "10-year cardiovascular risk: 8 %", or the message that data
// are missing.
QString cvRiskLine(const Session& session, const CvRiskEstimate& estimate,
                   const QLocale& locale = QLocale::system());

// The date of a stored date-time (a day count), whatever the time zone.
QDate dateOfDayCount(double dayCount);

} // namespace diurna
