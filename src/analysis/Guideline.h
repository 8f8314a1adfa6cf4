#pragma once

#include <QString>
#include <optional>

namespace diurna {

struct ProgramSettings;

// The published guideline an examination is interpreted by.
enum class Guideline { Esh2023, AccAha2017 };

// A systolic and a diastolic limit: a pressure is high when its systolic value reaches the first
// or its diastolic value reaches the second.
struct PressureLimit {
    int sys = 0;
    int dia = 0;
};

// The limits of one guideline: ambulatory means by period and the office reading.
struct GuidelineLimits {
    PressureLimit twentyFourHours;
    PressureLimit awake;
    PressureLimit asleep;
    PressureLimit office;
};

// ESH 2023: 130/80 over 24 h, 135/85 awake, 120/70 asleep, 140/90 in the office.
// ACC/AHA 2017: 125/75 over 24 h, 130/80 awake, 110/65 asleep, 130/80 in the office.
GuidelineLimits guidelineLimits(Guideline guideline);

// "ESH2023" or "ACCAHA2017": the spelling of the setting and of the command line.
QString guidelineKey(Guideline guideline);
// The guideline of such a key (case ignored); nullopt for anything else.
std::optional<Guideline> guidelineOfKey(const QString& key);

// The guideline the settings choose ([ANALYSIS] Guideline); ESH 2023 when the value is not one
// of the keys, so that a hand-edited configuration never stops an interpretation.
Guideline configuredGuideline(const ProgramSettings& settings);

} // namespace diurna
