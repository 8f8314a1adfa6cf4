#pragma once

#include "database/Row.h"
#include "exchange/ExchangeTexts.h"
#include "frame/Expected.h"

#include <QByteArray>
#include <functional>
#include <vector>

namespace diurna {

class TDMVesp;

// What the FHIR and the CSV export of one examination read from the database.
struct ExportSource {
    Row examination;               // Vizsgalat
    Row patient;                   // Beteg
    Row physician;                 // VizsOrv
    std::vector<Row> measurements; // every MerErtek row, in time order
    int utcOffset = 0;             // seconds, one for the whole examination (ExportTime.h)
};

// Fails when the examination, its patient or its physician is missing, or the database cannot
// be read.
Expected<ExportSource> loadExportSource(const TDMVesp& db, int vizsAz,
                                        const TextLookup& texts = englishTexts());

// Writes the contents `make` gives whole at `path`, readable by its owner only (it holds a
// patient's data). A failed export (of `make` or of the write, whose reason `writeFailure` puts
// in words) leaves no file at `path`, not even an older one, so that nobody sends that one for
// the new.
Outcome writeExportFile(const QString& path, const std::function<Expected<QByteArray>()>& make,
                        const std::function<QString(const QString&)>& writeFailure);

} // namespace diurna
