// The Paradox source reader on an arbitrary table file: the header check in this process, then,
// for a table that passes it, the read in a child process as the import does it. A table that
// crashes or hangs the library costs the child only; this process must survive every input.

#include "exchange/legacy/ParadoxTable.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <chrono>
#include <cstdint>
#include <cstdlib>

using namespace diurna;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("FUZZ.DB"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        file.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    if (!checkParadoxHeader(path))
        return 0;
    // A table that loops the library is given up on quickly here, so that fuzzing goes on.
    (void)readParadoxTable(path, QString(), QStringLiteral("FUZZ"), std::chrono::seconds(2));
    return 0;
}
