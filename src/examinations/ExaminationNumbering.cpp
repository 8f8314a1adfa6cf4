/*
 * Decides the next examination number from the patient's last number by looking up the examination
 * that carries that number and reading its state.
 */
#include "examinations/ExaminationNumbering.h"

#include "database/DataModule.h"
#include "examinations/ExaminationState.h"

namespace diurna {

ExaminationNumbering numberNextExamination(const TDMVesp& db, int vizsOrvAz, int betegAz,
                                           int lastNumber) {
    ExaminationNumbering numbering;
    numbering.number = lastNumber;
    // Example: if number 4 is still "L", the result keeps 4 and sets replace; if it is "F", the
    // result is 5 and sets close; if it is "Z" or no row is found, the result is 5. A last number
    // of 0 skips the lookup and ends as 1.
    if (lastNumber != 0) {
        const std::optional<Row> previous =
            db.locate(u"Vizsgalat", {{QStringLiteral("VizsOrvAz"), vizsOrvAz},
                                     {QStringLiteral("BetegAz"), betegAz},
                                     {QStringLiteral("MuszTipus"), kDeviceLetterD},
                                     {QStringLiteral("VizsNev"), lastNumber}});
        const QString state = previous ? previous->text(u"VizsTipus") : QString();
        if (previous)
            numbering.previousKey = previous->key();
        if (state == kProgrammed)
            numbering.replace = true;
        else
            ++numbering.number;
        numbering.close = state == kDownloaded;
    }
    if (numbering.number == 0)
        numbering.number = 1;
    return numbering;
}

} // namespace diurna
