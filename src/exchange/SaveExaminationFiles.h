#pragma once

#include "exchange/ExchangeTexts.h"
#include "exchange/StandardReportWriter.h"
#include "frame/Expected.h"
#include "frame/ProgramSettings.h"

#include <QDateTime>
#include <QString>
#include <functional>
#include <optional>

namespace diurna {

class TDMVesp;

// The examination the viewer has open, with the texts of its physician and patient fields.
struct ExaminationToSave {
    int vizsAz = 0;
    QString physicianText;
    QString patientText;
};

struct SavedExaminationFiles {
    QString exchangeFile;
    QString reportFile;    // empty when the report could not be written
    QString reportFailure; // why, then
};

using Clock = std::function<QDateTime()>;
// The computer's clock as a person reads it.
Clock wallClockTime();

// Writes the enciphered exchange file "(physician)(patient)(time).vsc" and the standard report
// "(physician)(patient)(time).pdf" into `folder`, each with the time read when it is named and
// never over an existing file. A failed exchange file fails the whole (nothing is left of it);
// a failed report leaves the exchange file and says why.
Expected<SavedExaminationFiles>
SaveExaminationFiles(const TDMVesp& db, const ProgramSettings& settings, const QString& folder,
                     const ExaminationToSave& examination, const StandardReportWriter& writeReport,
                     const Clock& clock, const TextLookup& texts);

// The examination with the physician and patient texts the viewer shows ("FAMILY GIVEN");
// nullopt when the examination is not there. Texts of a missing physician or patient are empty.
std::optional<ExaminationToSave> examinationToSave(const TDMVesp& db, int vizsAz);

// The examination's number within its patient (VizsNev), which the letter's subject names; 0
// when the examination is not there.
int examinationNumber(const TDMVesp& db, int vizsAz);

// Save and Send needs the sender's name and e-mail address, a recipient and an existing
// exchange folder. The [ID] keys missing (with "VSFDir" for a folder that is not there), empty
// when everything is set.
QStringList identityMissingForSending(const ProgramSettings::Identity& identity);

} // namespace diurna
