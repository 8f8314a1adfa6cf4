#pragma once

#include "examinations/MeasurementPlan.h"

#include <QDateTime>
#include <QString>
#include <optional>

namespace diurna {

// The fields of the protocol set-up as the user left them: the start (wall clock), the period
// times as "hh:mm", the intervals and the length as typed.
struct ProtocolEntry {
    QDateTime start;
    QString awakeStart, asleepStart, specialStart, specialEnd;
    QString awakeInterval, asleepInterval, specialInterval;
    QString hours;
    bool specialTicked = false;
};

enum class ProtocolField {
    None,
    AwakeStart,
    AsleepStart,
    AwakeInterval,
    AsleepInterval,
    Length,
    SpecialStart,
    SpecialEnd,
    SpecialInterval,
};

struct ProtocolCheck {
    std::optional<MeasurementPlan> plan;
    ProtocolField missing = ProtocolField::None; // the first field that is missing
};

// The plan the entry makes, or the first missing field: the awake and asleep starts, their
// intervals and the length are required; the special period is on when it is ticked or any of
// its fields is filled, and then its start, end and interval are all required.
ProtocolCheck checkProtocol(const ProtocolEntry& entry);

} // namespace diurna
