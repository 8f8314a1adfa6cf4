#pragma once

#include "exchange/ExchangeTexts.h"
#include "frame/Expected.h"

#include <QByteArray>
#include <QString>

namespace diurna {

class TDMVesp;
struct ExportSource;

// The readings of an examination as a table for researchers: UTF-8, a header line, one CRLF line
// per stored row (failed attempts, patient events and day-period marks included, told apart by
// their event code) with the ISO date-time (the examination's one offset), systolic, diastolic,
// MAP, pulse, valid, awake, noisy, event code and comment. Fields holding a comma, a quote or a
// line break are quoted, quotes doubled. Rows that hold no reading leave the pressures empty.
QByteArray readingsCsv(const ExportSource& source);

// Writes the table of examination `vizsAz` at `path`, whole or not at all.
Outcome WriteReadingsCsv(const TDMVesp& db, const QString& path, int vizsAz,
                         const TextLookup& texts = englishTexts());

} // namespace diurna
