/*
 * Gathers a patient's risk inputs from the database, computes the risk and writes the line the CV
 * report prints for it. The steps run in order: cvReportBirthDate resolves the birth date,
 * gatherCvRiskInputs collects the inputs or names the first one missing, estimateCvRisk runs the
 * equation only when nothing is missing, and cvRiskLine turns the estimate into text. Each step
 * takes the result of the one before it.
 */
#include "risk/CvRiskEvaluation.h"

#include "analysis/Rounding.h"
#include "database/DataModule.h"
#include "database/DayCount.h"
#include "database/input/BirthDateLayout.h"
#include "frame/Session.h"

#include <cmath>

namespace diurna {
namespace {

// The rounded mean systolic pressure of the readings taken on the day of the first one (in key
// order); nullopt when there is none.
std::optional<int> firstDaySystolic(const TDMVesp& db, int betegAz) {
    const Cursor readings = db.officeReadings(betegAz);
    if (readings.isEmpty())
        return std::nullopt;
    // Only rows whose stored day count equals the first row's exactly are averaged.
    const double day = readings.rows().front().dayCount(u"MeresDatuma");
    long long sum = 0;
    long long count = 0;
    for (const Row& reading : readings) {
        if (reading.dayCount(u"MeresDatuma") != day)
            continue;
        sum += reading.integer(u"Systole");
        ++count;
    }
    // count is at least 1 here, because the first row always matches its own day. For example,
    // readings of 121 and 124 give a sum of 245 over 2.
    return static_cast<int>(nearestQuotient(sum, count));
}

} // namespace

QDate dateOfDayCount(double dayCount) {
    // floor drops the time-of-day fraction, so 45000.75 gives day 45000; it also moves a negative
    // fraction to the earlier day instead of toward zero.
    return kDayCountOrigin.addDays(static_cast<qint64>(std::floor(dayCount)));
}

std::optional<QDate> cvReportBirthDate(const TDMVesp& db, int betegAz, const CvReportHeader& header,
                                       const QString& datePattern) {
    if (header.birthDateSource == CvReportHeader::StoredBirthDate) {
        const std::optional<Row> patient = db.locateKey(u"Beteg", betegAz);
        if (!patient)
            return std::nullopt;
        const double stored = patient->dayCount(u"Szuldat");
        // Whether a stored value counts as no birth date is left to isMissingBirthDate, which sees
        // both the value and whether it is null.
        if (isMissingBirthDate(stored, patient->isNull(u"Szuldat")))
            return std::nullopt;
        return dateOfDayCount(stored);
    }
    const QString text = header.birthDateText.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    // Text that does not match the pattern gives an invalid date, which is reported as no birth
    // date.
    const QDate read = QDate::fromString(text, datePattern);
    if (!read.isValid())
        return std::nullopt;
    return read;
}

GatheredRiskInputs gatherCvRiskInputs(const TDMVesp& db, int betegAz,
                                      const std::optional<QDate>& birthDate, const Row& profile,
                                      const QDate& today) {
    GatheredRiskInputs gathered;
    CvRiskInputs& in = gathered.inputs;
    // Records the reason and returns the inputs collected so far. The checks run in a fixed order
    // (patient, birth date, office reading, laboratory, cholesterol, HDL), so the first gap found
    // is the one reported.
    const auto missing = [&gathered](MissingRiskData what) {
        gathered.missing = what;
        return gathered;
    };

    const std::optional<Row> patient = db.locateKey(u"Beteg", betegAz);
    if (!patient)
        return missing(MissingRiskData::Patient);
    // A set Neme flag gives male (female = 0); an unset flag gives female.
    in.female = patient->flag(u"Neme") ? 0 : 1;

    if (!birthDate)
        return missing(MissingRiskData::BirthDate);
    in.age = RiskAge(*birthDate, today);

    const std::optional<int> systolic = firstDaySystolic(db, betegAz);
    if (!systolic)
        return missing(MissingRiskData::OfficeReading);
    in.systolic = *systolic;

    in.ecgHypertrophy = profile.flag(u"BalkamrahypEKG") ? 1 : 0;
    in.diabetes = profile.flag(u"Diabetes_volt") ? 1 : 0;
    // Only smoking values above 1 count as smoking; 0 and 1 give a non-smoker.
    in.smoker = profile.integer(u"Dohanyzas") > 1 ? 1 : 0;

    Cursor laboratory = db.laboratory(betegAz);
    // Only the newest laboratory row is looked at; values in older rows are never used, even when
    // the newest lacks them.
    if (!laboratory.last())
        return missing(MissingRiskData::Laboratory);
    const Row& newest = laboratory.current();
    const double total = newest.real(u"Koleszterin");
    // Only an exact zero counts as missing here. A negative value passes and is then refused by
    // ComputeCvRisk, which reports it as OutOfRange.
    if (total == 0)
        return missing(MissingRiskData::Cholesterol);
    const double hdl = newest.real(u"HDL_koleszterin");
    if (hdl == 0)
        return missing(MissingRiskData::HdlCholesterol);
    // Each value is converted with its own unit column, so the two values may be stored in
    // different units.
    in.totalCholesterol = NormaliseCholesterol(total, newest.text(u"Koleszterin_mertegys"));
    in.hdlCholesterol = NormaliseCholesterol(hdl, newest.text(u"HDL_koleszterin_mertegys"));
    return gathered;
}

CvRiskEstimate estimateCvRisk(const GatheredRiskInputs& gathered) {
    if (!gathered.complete())
        return {std::nullopt, gathered.missing};
    const std::optional<double> risk = ComputeCvRisk(gathered.inputs);
    // All inputs are present but the equation refuses them, for example an age of 0 from a birth
    // date on or after today.
    if (!risk)
        return {std::nullopt, MissingRiskData::OutOfRange};
    return {risk, MissingRiskData::None};
}

QString cvRiskLine(const Session& session, const CvRiskEstimate& estimate, const QLocale& locale) {
    // Every missing reason, OutOfRange included, prints this same message.
    if (!estimate.risk)
        return session.text(69, "The risk cannot be calculated: some data are missing.");
    return session.text(71, "10-year cardiovascular risk") + QStringLiteral(": ") +
           FormatRisk(*estimate.risk, locale);
}

} // namespace diurna
