/*
 * Reads and writes the physician's measurement presets in the Period table. presetOf turns a row
 * into a Preset, and storePreset writes one back, choosing between its existing row and a new one
 * by its key. ensurePresets seeds four standard presets for a physician who has none, storing each
 * through storePreset inside one transaction, so the returned presets carry their new keys and
 * display names.
 */
#include "examinations/PresetStore.h"

#include "database/DataModule.h"

namespace diurna {
namespace {

Preset presetOf(const Row& row) {
    Preset preset;
    preset.perAz = row.key();
    preset.orvAz = row.integer(u"OrvAz");
    preset.name = row.text(u"PerNev");
    preset.remark = row.text(u"Megjegy");
    preset.hours = row.integer(u"VisIdo");
    preset.awakeInterval = row.integer(u"AktInter");
    preset.asleepInterval = row.integer(u"PaszInter");
    // A negative stored special interval reads as 0.
    preset.specialInterval = std::max(0, row.integer(u"SpecInter"));
    return preset;
}

// Standard presets always last 24 hours; the name is left for storePreset to build from these
// values.
Preset standardPreset(int orvAz, const char* remark, int awake, int asleep, int special) {
    Preset preset;
    preset.orvAz = orvAz;
    preset.remark = QLatin1String(remark);
    preset.hours = 24;
    preset.awakeInterval = awake;
    preset.asleepInterval = asleep;
    preset.specialInterval = special;
    return preset;
}

} // namespace

std::vector<Preset> presetsOf(const TDMVesp& db, int orvAz) {
    std::vector<Preset> presets;
    for (const Row& row : db.presets(orvAz))
        presets.push_back(presetOf(row));
    return presets;
}

// Nothing when no Period row has the key.
std::optional<Preset> presetByKey(const TDMVesp& db, int perAz) {
    if (auto row = db.locateKey(u"Period", perAz))
        return presetOf(*row);
    return std::nullopt;
}

std::vector<Preset> ensurePresets(TDMVesp& db, int orvAz) {
    std::vector<Preset> presets = presetsOf(db, orvAz);
    if (!presets.empty())
        return presets;
    TransactionScope scope(db);
    // Each preset is a copy that storePreset updates with its key and name before it is pushed, so
    // the returned vector holds the stored values; the commit comes only after all four are
    // written.
    for (Preset preset : {standardPreset(orvAz, "Standard 1", 15, 30, 0),
                          standardPreset(orvAz, "Standard 2", 10, 30, 0),
                          standardPreset(orvAz, "Standard 3", 30, 60, 15),
                          standardPreset(orvAz, "Standard 4", 20, 40, 15)}) {
        storePreset(db, preset);
        presets.push_back(preset);
    }
    scope.commit();
    return presets;
}

void storePreset(TDMVesp& db, Preset& preset) {
    Row row;
    // A key whose row has gone is stored again as a new row under the key the database assigns.
    if (preset.perAz > 0) {
        auto stored = db.locateKey(u"Period", preset.perAz);
        row = stored ? *stored : db.append(u"Period");
    } else {
        row = db.append(u"Period");
    }
    preset.name = preset.displayName();
    row.setInteger(u"OrvAz", preset.orvAz);
    row.setText(u"PerNev", preset.name);
    row.setText(u"Megjegy", preset.remark);
    row.setInteger(u"VisIdo", preset.hours);
    row.setInteger(u"AktInter", preset.awakeInterval);
    row.setInteger(u"PaszInter", preset.asleepInterval);
    if (preset.hasSpecialPeriod())
        row.setInteger(u"SpecInter", preset.specialInterval);
    else
        row.setNull(u"SpecInter");
    db.post(row);
    preset.perAz = row.key();
}

void removePreset(TDMVesp& db, int perAz) {
    db.removeWhere(u"Period", {{QStringLiteral("PerAz"), perAz}});
}

} // namespace diurna
