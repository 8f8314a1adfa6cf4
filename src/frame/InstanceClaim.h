#pragma once

#include "frame/Expected.h"
#include "frame/HomeFolder.h"
#include "frame/InstanceLock.h"

#include <QString>
#include <chrono>
#include <optional>

namespace diurna {

// The outcome of a start on a home folder: either this process owns the folder (and keeps the
// lock for its whole run), or it has handed its command line to the copy that does.
struct InstanceClaim {
    std::optional<InstanceLock> lock; // set when this process is the owner
    bool handedOver() const { return !lock.has_value(); }
};

// A second copy writes its command line to [IMPORT] StartFile (keeping what the owner has
// written to Init.tin) and hands it over through the owner's socket; the owner also records what
// it receives, so the file is not lost when the owner has not laid out Init.tin yet. While the
// owner is starting (not listening yet) or ending (lock still held, no longer listening) the
// second copy keeps trying, and becomes the owner itself once the lock is free. It gives up
// after `patience`: then the owner hangs and the failure says so.
Expected<InstanceClaim> claimHomeFolder(const HomeFolder& home, const QString& joinedArguments,
                                        std::chrono::milliseconds patience);

} // namespace diurna
