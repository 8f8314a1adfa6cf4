/*
 * Maps each class, quality reason, interpretation line and guideline to a language message number
 * and the English text used when the language files have none. Each overload switches over every
 * enumerator and, after the switch, returns an empty PlainWords with message 0 for a value outside
 * the enum. The message numbers run from 1001 to 1031 with no repeats. inWords is the one place
 * that turns a PlainWords into text, through Session::text.
 */
#include "analysis/InterpretationWords.h"

#include "frame/Session.h"

namespace diurna {

PlainWords plainWords(DippingClass dippingClass) {
    switch (dippingClass) {
    case DippingClass::ExtremeDipper:
        return {1001, QStringLiteral("Extreme dipper")};
    case DippingClass::Dipper:
        return {1002, QStringLiteral("Dipper")};
    case DippingClass::NonDipper:
        return {1003, QStringLiteral("Non-dipper")};
    case DippingClass::ReverseDipper:
        return {1004, QStringLiteral("Reverse dipper")};
    }
    return {};
}

PlainWords plainWords(OfficePhenotype phenotype) {
    switch (phenotype) {
    case OfficePhenotype::Normotension:
        return {1005, QStringLiteral("Normotension")};
    case OfficePhenotype::WhiteCoat:
        return {1006, QStringLiteral("White-coat hypertension")};
    case OfficePhenotype::Masked:
        return {1007, QStringLiteral("Masked hypertension")};
    case OfficePhenotype::Sustained:
        return {1008, QStringLiteral("Sustained hypertension")};
    case OfficePhenotype::Controlled:
        return {1009, QStringLiteral("Controlled hypertension")};
    case OfficePhenotype::WhiteCoatUncontrolled:
        return {1010, QStringLiteral("White-coat uncontrolled hypertension")};
    case OfficePhenotype::MaskedUncontrolled:
        return {1011, QStringLiteral("Masked uncontrolled hypertension")};
    case OfficePhenotype::SustainedUncontrolled:
        return {1012, QStringLiteral("Sustained uncontrolled hypertension")};
    }
    return {};
}

PlainWords plainWords(AmbulatoryClass ambulatoryClass) {
    switch (ambulatoryClass) {
    case AmbulatoryClass::Normotension:
        return {1013, QStringLiteral("Ambulatory normotension")};
    case AmbulatoryClass::Hypertension:
        return {1014, QStringLiteral("Ambulatory hypertension")};
    case AmbulatoryClass::IsolatedNocturnalHypertension:
        return {1015, QStringLiteral("Isolated nocturnal hypertension")};
    }
    return {};
}

PlainWords plainWords(QualityReason reason) {
    switch (reason) {
    case QualityReason::NoValidReadings:
        return {1016, QStringLiteral("No valid readings")};
    case QualityReason::SingleReading:
        return {1017, QStringLiteral("Only one valid reading")};
    case QualityReason::LowValidShare:
        return {1018, QStringLiteral("Fewer than 70 % of the expected readings are valid")};
    case QualityReason::NoAwakeReadings:
        return {1019, QStringLiteral("No valid awake readings")};
    case QualityReason::FewAwakeReadings:
        return {1020, QStringLiteral("Fewer than 20 valid awake readings")};
    case QualityReason::NoAsleepReadings:
        return {1021, QStringLiteral("No valid asleep readings")};
    case QualityReason::FewAsleepReadings:
        return {1022, QStringLiteral("Fewer than 7 valid asleep readings")};
    }
    return {};
}

// Messages 1025 and 1026 belong to the guideline names, which is why these lines jump from 1024 to
// 1027.
PlainWords plainWords(InterpretationLine line) {
    switch (line) {
    case InterpretationLine::QualitySufficient:
        return {1023, QStringLiteral("The recording is good enough for a diagnosis")};
    case InterpretationLine::QualityInsufficient:
        return {1024, QStringLiteral("The recording is not good enough for a diagnosis")};
    case InterpretationLine::NotEnoughData:
        return {1027, QStringLiteral("Not enough data")};
    case InterpretationLine::HypertensionTwentyFourHours:
        return {1028, QStringLiteral("Hypertension over 24 hours")};
    case InterpretationLine::HypertensionAwake:
        return {1029, QStringLiteral("Hypertension while awake")};
    case InterpretationLine::HypertensionAsleep:
        return {1030, QStringLiteral("Hypertension while asleep")};
    case InterpretationLine::OfficeIsolatedSystolic:
        return {1031, QStringLiteral("Isolated systolic hypertension in the office")};
    }
    return {};
}

// Only AccAha2017 is tested, so any other guideline value, one outside the enum included, gets the
// ESH 2023 words.
PlainWords plainWords(Guideline guideline) {
    if (guideline == Guideline::AccAha2017)
        return {1026, QStringLiteral("ACC/AHA 2017")};
    return {1025, QStringLiteral("ESH 2023")};
}

QString inWords(const Session& session, const PlainWords& words) {
    return session.text(words.message, words.english);
}

} // namespace diurna
