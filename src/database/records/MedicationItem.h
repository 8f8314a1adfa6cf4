#pragma once

#include <QString>

namespace diurna {

// One line of a patient's medication list: a dosage row (betegdozis) with its drug's name, or
// the last line that offers a new medication (drug and dosage keys -1).
struct MedicationItem {
    int gyogyszAzon = -1;
    QString gyogysznev;
    int hanyszor = 0;
    QString dozis;
    int azon = -1;

    bool offersNewMedication() const { return azon == -1; }
};

} // namespace diurna
