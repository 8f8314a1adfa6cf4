#pragma once

namespace diurna {

// An index that serves one of the program's lookups or orderings.
struct IndexDef {
    const char* table;
    const char* columns; // comma-separated, canonical names
};

} // namespace diurna
