#pragma once

#include "frame/Expected.h"

#include <QStringList>

namespace diurna {

class ViewedExamination;
struct Session;

// The data export text of an examination: the physician's and the patient's identification,
// then a header and one tab-separated line (date, time, Sys, Dia, pulse) per measurement with a
// systolic value.
QStringList measurementExportLines(const ViewedExamination& viewed, const Session& session);

// Writes them to `path` (".txt" added when the name has no suffix), whole or not at all.
Outcome exportMeasurements(const ViewedExamination& viewed, const Session& session,
                           const QString& path);

} // namespace diurna
