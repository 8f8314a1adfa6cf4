#pragma once

#include <QString>

namespace diurna {

// A measurement-protocol preset of a physician (a row of Period): the examination length and the
// interval of each period.
struct Preset {
    int perAz = 0; // 0 until stored
    int orvAz = -1;
    QString name;   // the display name, "15/30 (24h)", as stored
    QString remark; // the preset's own name, "Standard 1"
    int hours = 24;
    int awakeInterval = 15;
    int asleepInterval = 30;
    int specialInterval = 0; // 0: the preset has no special period

    bool hasSpecialPeriod() const { return specialInterval > 0; }
    // The name built from the values: awake/asleep[/special] (hours h).
    QString displayName() const;

    friend bool operator==(const Preset&, const Preset&) = default;
};

} // namespace diurna
