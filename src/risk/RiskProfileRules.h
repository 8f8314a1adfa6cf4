#pragma once

#include <QString>
#include <QStringList>
#include <array>

namespace diurna {

class Row;

// One of the three diseases of the risk profile that have kinds: the column that says the
// patient has it, the columns of its kinds and the column of another kind in words.
struct DiseaseGroup {
    const char* presentColumn;
    int caption;
    const char* englishCaption;
    QStringList kindColumns;
    QList<int> kindCaptions;
    QStringList englishKindCaptions;
    const char* otherColumn;

    QString present() const { return QLatin1String(presentColumn); }
    QString other() const { return QLatin1String(otherColumn); }
};

// Cardiac, cerebrovascular and renal disease.
const std::array<DiseaseGroup, 3>& diseaseGroups();

// Characters the "other" text of a disease keeps: what travels with an exchanged examination.
inline constexpr int kOtherDiseaseTextLength = 20;

// The diabetes type column holds -1 for no diabetes, 0 for type 1, 1 for type 2.
inline constexpr int kNoDiabetes = -1;

// Marks the disease present or absent; an absent disease loses its kinds and its other text.
void setDiseasePresent(Row& profile, const DiseaseGroup& group, bool present);
// Marks diabetes present (type 1 until the user chooses) or absent (no type).
void setDiabetesPresent(Row& profile, bool present);

} // namespace diurna
