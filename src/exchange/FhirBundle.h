#pragma once

#include "analysis/Guideline.h"
#include "analysis/Interpretation.h"
#include "analysis/StatisticsResult.h"
#include "exchange/ExchangeTexts.h"
#include "frame/Expected.h"

#include <QJsonObject>
#include <QString>
#include <optional>

namespace diurna {

class TDMVesp;
struct ExportSource;

// The code system of this program's own codes, for what neither LOINC nor HL7 names: the awake
// and the asleep mean, the dipping class, the ambulatory class and the quality of the recording.
inline const QString kDiurnaCodeSystem = QStringLiteral("urn:diurna:abpm");

// The computed values the bundle carries beside the readings.
struct FhirSummaries {
    StatisticsResult twentyFourHours; // the whole examination, as the statistics show it
    StatisticsResult awake;
    StatisticsResult asleep;
    std::optional<Interpretation> interpretation;
};

// One examination as an HL7 FHIR R4 Bundle of type "collection": the patient, the physician, the
// monitor, one blood-pressure Observation (core "bp" profile) and one heart-rate Observation per
// stored reading (an invalid one as "entered-in-error"), the 24-hour, awake and asleep means and
// the interpretation. Every reference points to an entry of the bundle; the entries' ids are
// derived from the database keys, so one examination always gives the same ids.
QJsonObject fhirBundle(const ExportSource& source, const FhirSummaries& summaries,
                       const QString& timestamp);

// Writes the bundle of examination `vizsAz` at `path` (UTF-8 JSON), whole or not at all, with
// the interpretation by `guideline`.
Outcome WriteFhirBundle(const TDMVesp& db, const QString& path, int vizsAz, Guideline guideline,
                        const TextLookup& texts = englishTexts());

} // namespace diurna
