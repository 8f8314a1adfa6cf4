#pragma once

#include "exchange/legacy/SourceTable.h"
#include "frame/Expected.h"

#include <chrono>

namespace diurna {

// Checks what the header of a Paradox table promises against the file before any library reads
// it: a data table, a sane block size, field sizes that add up to the record size, blocks and
// records that fit in the file, no password.
Outcome checkParadoxHeader(const QString& path);

// Reads a Paradox table whole, in this process (the caller runs it in a child). `memoFile` is
// the table's .MB file, empty when there is none. Texts are decoded by the table's code page;
// dates and times become day counts. A value that cannot be read is kept as the table's damage
// note for that cell, so that only the rows that need it fail.
Expected<SourceTable> readParadoxTableHere(const QString& path, const QString& memoFile,
                                           const QString& name);

// checkParadoxHeader, then readParadoxTableHere in a child process: a table that crashes the
// reader, or keeps it busy for `quietLimit` without an answer, is a failure, never the end (or
// the hang) of the program.
Expected<SourceTable>
readParadoxTable(const QString& path, const QString& memoFile, const QString& name,
                 std::chrono::milliseconds quietLimit = std::chrono::seconds(60));

} // namespace diurna
