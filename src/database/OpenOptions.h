#pragma once

#include "frame/WorkstationIdentity.h"

#include <QString>
#include <chrono>

namespace diurna {

// How patiently the data module waits for a database another program holds, and how soon it
// gives up on a server that went silent.
struct OpenOptions {
    // SQLite: how long a statement waits for another connection's lock before it fails.
    std::chrono::milliseconds busyTimeout{5000};
    // PostgreSQL: how long connecting may take before it fails.
    std::chrono::seconds connectTimeout{10};
    // PostgreSQL: TCP keepalives find a server that vanished while the connection was idle
    // (first probe after `keepaliveIdle`, then every `keepaliveInterval`, given up after
    // `keepaliveCount` unanswered ones); `userTimeout` drops a connection whose sent data stays
    // unacknowledged that long. Together they keep a pulled cable from freezing a window for
    // the minutes the system's own defaults would take.
    std::chrono::seconds keepaliveIdle{30};
    std::chrono::seconds keepaliveInterval{10};
    int keepaliveCount = 3;
    std::chrono::milliseconds userTimeout{30000};
    // The file that identifies this computer (WorkstationIdentity.h).
    QString machineIdFile = QString::fromLatin1(kMachineIdFile);
};

} // namespace diurna
