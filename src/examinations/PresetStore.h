#pragma once

#include "examinations/Preset.h"

#include <optional>
#include <vector>

namespace diurna {

class TDMVesp;

// The physician's presets in key order.
std::vector<Preset> presetsOf(const TDMVesp& db, int orvAz);
std::optional<Preset> presetByKey(const TDMVesp& db, int perAz);
// A physician who has no preset gets the four standard ones (one transaction); the presets, in
// key order, either way.
std::vector<Preset> ensurePresets(TDMVesp& db, int orvAz);
// Stores a new or edited preset with its display name built from its values; afterwards
// `preset` holds its key and name.
void storePreset(TDMVesp& db, Preset& preset);
void removePreset(TDMVesp& db, int perAz);

} // namespace diurna
