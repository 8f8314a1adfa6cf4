#include "analysis/ExaminationComparison.h"

#include "analysis/InterpretationEngine.h"
#include "analysis/InterpretationReader.h"
#include "database/DataModule.h"

#include <algorithm>

namespace diurna {

ComparisonRow comparisonRow(const Interpretation& interpretation, int number, double start) {
    ComparisonRow row;
    row.vizsAz = interpretation.examination;
    row.number = number;
    row.start = start;
    row.guideline = interpretation.guideline;
    row.quality = interpretation.quality;
    row.twentyFourHours = interpretation.twentyFourHours;
    row.awake = interpretation.awake;
    row.asleep = interpretation.asleep;
    row.dippingRatio = interpretation.dippingRatio;
    row.dippingClass = interpretation.dippingClass;
    row.guidelineClass = ambulatoryClass(interpretation.hypertension);
    row.phenotype = interpretation.office.phenotype;
    return row;
}

Expected<std::vector<ComparisonRow>> compareExaminations(const TDMVesp& db, int betegAz,
                                                         Guideline guideline) {
    if (!db.locateKey(u"Beteg", betegAz))
        return Failure{QStringLiteral("There is no patient %1.").arg(betegAz)};
    const PatientRecords patient = LoadPatientRecords(db, betegAz);
    std::vector<ComparisonRow> rows;
    for (const Row& examination : db.examinationsOfPatient(betegAz)) {
        const Interpretation interpretation =
            interpret(LoadInterpretationInput(db, examination, patient), guideline);
        rows.push_back(comparisonRow(interpretation, examination.integer(u"VizsNev"),
                                     examination.dayCount(u"StartIdo")));
    }
    std::stable_sort(rows.begin(), rows.end(), [](const ComparisonRow& a, const ComparisonRow& b) {
        if (a.start != b.start)
            return a.start < b.start;
        return a.vizsAz < b.vizsAz;
    });
    return rows;
}

} // namespace diurna
