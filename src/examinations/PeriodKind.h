#pragma once

namespace diurna {

// The part of the day a time belongs to under a plan; the same numbers as the analysis classes.
enum class PeriodKind : int { Awake = 1, Asleep = 2, Special = 3 };

} // namespace diurna
