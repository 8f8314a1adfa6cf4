/*
 * Holds the three diseases of the risk profile that have kinds, with their column names and
 * message numbers, and keeps a profile row consistent when a disease or diabetes is switched on or
 * off. The report writer walks diseaseGroups() to print each group's kinds and other text. The
 * setters keep the rule that an absent disease has no kinds and no other text, and that the
 * diabetes flag and type agree.
 */
#include "risk/RiskProfileRules.h"

#include "database/Row.h"

namespace diurna {

const std::array<DiseaseGroup, 3>& diseaseGroups() {
    // In each group the kind columns, their message numbers and their English captions are
    // parallel lists of equal length (5, 3 and 2). writeProfile reads them with one shared index.
    static const std::array<DiseaseGroup, 3> groups{
        DiseaseGroup{"Cardialis_betegseg_volt",
                     97,
                     "Cardiac disease",
                     {QStringLiteral("Infarctus"), QStringLiteral("Angina"),
                      QStringLiteral("Pozitiv_coronarogram"), QStringLiteral("Revascularizacio"),
                      QStringLiteral("Congestiv_szivelegtelens")},
                     {98, 99, 100, 101, 102},
                     {QStringLiteral("Myocardial infarction"), QStringLiteral("Angina pectoris"),
                      QStringLiteral("Positive coronarography"),
                      QStringLiteral("Revascularisation"),
                      QStringLiteral("Congestive heart failure")},
                     "Cardialis_betegseg_egyeb"},
        DiseaseGroup{"Cerebrovasc_bet_volt",
                     103,
                     "Cerebrovascular disease",
                     {QStringLiteral("Ischemias_stroke"), QStringLiteral("Verzeses_stroke"),
                      QStringLiteral("TIA")},
                     {104, 105, 106},
                     {QStringLiteral("Ischaemic stroke"), QStringLiteral("Haemorrhagic stroke"),
                      QStringLiteral("TIA")},
                     "Cerebrovasc_egyeb"},
        DiseaseGroup{"Vesebetegseg_volt",
                     107,
                     "Renal disease",
                     {QStringLiteral("Dibeteses_nephropathia"), QStringLiteral("Veseelegtelenseg")},
                     {108, 109},
                     {QStringLiteral("Diabetic nephropathy"), QStringLiteral("Renal impairment")},
                     "Vesebet_egyeb"},
    };
    return groups;
}

void setDiseasePresent(Row& profile, const DiseaseGroup& group, bool present) {
    profile.setFlag(group.present(), present);
    // Switching a disease on changes only its flag; the kinds already set stay as they are.
    if (present)
        return;
    for (const QString& kind : group.kindColumns)
        profile.setFlag(kind, false);
    profile.setText(group.other(), QStringLiteral(""));
}

void setDiabetesPresent(Row& profile, bool present) {
    profile.setFlag(u"Diabetes_volt", present);
    // Marking diabetes present always resets the type to 0, even when a type 2 was stored before;
    // absent stores -1.
    profile.setInteger(u"Diabetes", present ? 0 : kNoDiabetes);
}

} // namespace diurna
