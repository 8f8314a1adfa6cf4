#pragma once

#include "analysis/Interpretation.h"

#include <QString>

namespace diurna {

struct Session;

// A class or a reason in plain words: its language message and the English text used while the
// language files have none.
struct PlainWords {
    int message = 0;
    QString english;
};

PlainWords plainWords(QualityReason reason);
PlainWords plainWords(DippingClass dippingClass);
PlainWords plainWords(OfficePhenotype phenotype);
PlainWords plainWords(AmbulatoryClass ambulatoryClass);
PlainWords plainWords(Guideline guideline);

// The quality line's verdict, the hypertension lines and the stand-in for a missing value.
enum class InterpretationLine {
    QualitySufficient,
    QualityInsufficient,
    NotEnoughData,
    HypertensionTwentyFourHours,
    HypertensionAwake,
    HypertensionAsleep,
    OfficeIsolatedSystolic,
};
PlainWords plainWords(InterpretationLine line);

// The words in the session's language.
QString inWords(const Session& session, const PlainWords& words);

} // namespace diurna
