#pragma once

#include <chrono>

namespace diurna {

// How patiently the data module waits for a database another program holds.
struct OpenOptions {
    // SQLite: how long a statement waits for another connection's lock before it fails.
    std::chrono::milliseconds busyTimeout{5000};
    // PostgreSQL: how long connecting may take before it fails.
    std::chrono::seconds connectTimeout{10};
};

} // namespace diurna
