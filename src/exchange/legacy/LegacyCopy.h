#pragma once

#include "exchange/ExchangeTexts.h"

#include <QStringList>
#include <functional>

namespace diurna {

class LegacySource;
class TDMVesp;

struct LegacyCounts {
    int physicians = 0;
    int patients = 0;
    int examinations = 0;
};

// What the copy tells whoever watches it, on the thread the copy runs on. Every member may be
// left empty.
struct LegacyCopyObserver {
    // The number of physicians and of patients in the source, before anything is copied.
    std::function<void(int physicians, int patients)> started;
    // The copy of the n-th physician begins.
    std::function<void(int n)> physicianStarted;
    // n patients have been gone through.
    std::function<void(int n)> patientDone;
    // Asked after each physician: true stops the copy there.
    std::function<bool()> cancelRequested;
};

struct LegacyCopyResult {
    LegacyCounts copied;
    bool cancelled = false;
    // One line for each physician left out because a row of theirs is damaged; the line names
    // the table and the row.
    QStringList notCopied;
    // Why the copy stopped early (the database refused a row, the source could no longer be
    // read); empty when it went through the whole source.
    QString failure;
};

// Copies everything of an older database into this one: each physician with their presets,
// settings, patients (risk factors, plan, laboratory values, office readings) and
// examinations (measurements, day periods, protocol). Rows are added under new keys, never
// matched with rows already there, so the same source copied twice is there twice.
//
// Each physician with everything under them is one transaction: a damaged row leaves that
// physician out (and the copy goes on with the next), a cancel or a failure stops between
// physicians, so the database only ever holds whole physicians.
LegacyCopyResult copyLegacySource(TDMVesp& db, LegacySource& source,
                                  const LegacyCopyObserver& observer = {},
                                  const TextLookup& texts = englishTexts());

} // namespace diurna
