#pragma once

#include "exchange/ExchangeTexts.h"
#include "frame/Expected.h"

#include <QDateTime>
#include <QString>

namespace diurna {

// A physician or patient text as part of a file name: path separators and control characters
// dropped, so that no name can lead out of the chosen folder, and cut to a length that keeps the
// whole name within what a file system allows.
QString fileNamePart(const QString& text);

// "(physician)(patient)(yyyy-MM-dd HH-mm-ss)": the date and time to the second, in a form
// that is a valid file name everywhere and sorts by time.
QString examinationFileStem(const QString& physicianText, const QString& patientText,
                            const QDateTime& when);

// Creates "folder/stem.extension" as a new, empty, owner-only file; when that name is taken,
// "stem (2).extension", "stem (3).extension" and so on. An existing file is never replaced.
// Returns the path of the file created.
Expected<QString> claimFreshFile(const QString& folder, const QString& stem,
                                 const QString& extension, const TextLookup& texts);

} // namespace diurna
