#pragma once

namespace diurna {

// The two engines that can hold the clinical database.
enum class SqlDialect { Sqlite, Postgres };

} // namespace diurna
