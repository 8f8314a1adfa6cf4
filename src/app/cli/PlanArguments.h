#pragma once

#include "examinations/MeasurementPlan.h"
#include "frame/Expected.h"

#include <QStringList>
#include <optional>

namespace diurna::cli {

// The PLAN options: --start T --hours H --awake HH:MM --asleep HH:MM --awake-interval M
// --asleep-interval M [--special-start HH:MM --special-end HH:MM --special-interval M].
inline constexpr const char* kPlanUsage =
    "--start \"YYYY-MM-DD HH:MM\" --hours H --awake HH:MM --asleep HH:MM --awake-interval M\n"
    "    --asleep-interval M [--special-start HH:MM --special-end HH:MM --special-interval M]";

// Takes the PLAN options out of `args`. Nothing when none of them is there; a failure when they
// are incomplete or malformed (a usage error).
Expected<std::optional<MeasurementPlan>> takePlanArguments(QStringList& args);

} // namespace diurna::cli
