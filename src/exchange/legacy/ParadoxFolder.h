#pragma once

#include "exchange/legacy/LegacySource.h"

#include <QString>
#include <functional>
#include <memory>

namespace diurna {

// The folder of an older installation's Paradox tables, opened: every table the import reads is
// read whole (each in a child process) and checked for the columns the copy needs.
struct ParadoxOpening {
    std::unique_ptr<LegacySource> source; // null when the folder cannot be used
    bool filesMissing = false;            // a required table file is not there
    QString problem;                      // what is wrong, naming the file
};

// `reading` is told the name of each table before it is read.
ParadoxOpening openParadoxFolder(const QString& folder,
                                 const std::function<void(const QString&)>& reading = {});

} // namespace diurna
