#include "exchange/legacy/ParadoxFolder.h"

#include "exchange/legacy/LegacyTables.h"
#include "exchange/legacy/MemorySource.h"
#include "exchange/legacy/ParadoxTable.h"

#include <QDir>
#include <QFileInfo>

namespace diurna {
namespace {

// The folder's file of that name, whatever the case of its letters; empty when there is none.
QString fileIn(const QDir& folder, const QString& name) {
    for (const QFileInfo& entry : folder.entryInfoList(QDir::Files | QDir::Hidden)) {
        if (entry.fileName().compare(name, Qt::CaseInsensitive) == 0)
            return entry.absoluteFilePath();
    }
    return QString();
}

} // namespace

ParadoxOpening openParadoxFolder(const QString& folderPath,
                                 const std::function<void(const QString&)>& reading) {
    ParadoxOpening opening;
    const QDir folder(folderPath);
    for (const QString& required : requiredLegacyFiles()) {
        if (fileIn(folder, required).isEmpty()) {
            opening.filesMissing = true;
            opening.problem = QDir::toNativeSeparators(folder.filePath(required));
            return opening;
        }
    }
    std::vector<SourceTable> tables;
    for (const LegacyTable& wanted : legacyTables()) {
        const QString name = QString::fromLatin1(wanted.name);
        const QString path = fileIn(folder, name + QStringLiteral(".db"));
        // Tables beyond the required ones may be missing in an older installation: it had none
        // of those rows.
        if (path.isEmpty())
            continue;
        if (reading)
            reading(name);
        Expected<SourceTable> table =
            readParadoxTable(path, fileIn(folder, name + QStringLiteral(".mb")), name);
        if (!table) {
            opening.problem =
                QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), table.error());
            return opening;
        }
        const Outcome layout = checkLegacyLayout(wanted, table->columns);
        if (!layout) {
            opening.problem =
                QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), layout.error());
            return opening;
        }
        tables.push_back(std::move(*table));
    }
    opening.source = std::make_unique<MemorySource>(QDir::toNativeSeparators(folder.absolutePath()),
                                                    std::move(tables));
    return opening;
}

} // namespace diurna
