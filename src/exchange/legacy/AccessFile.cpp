#include "exchange/legacy/AccessFile.h"

#include "exchange/legacy/ChildReader.h"
#include "exchange/legacy/LegacyTables.h"
#include "exchange/legacy/MemorySource.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <mdbtools.h>

namespace diurna {
namespace {

// Large enough for any memo the program ever wrote.
constexpr size_t kBindSize = 1 << 20;

struct HandleCloser {
    void operator()(MdbHandle* mdb) const { mdb_close(mdb); }
};
struct TableCloser {
    void operator()(MdbTableDef* table) const { mdb_free_tabledef(table); }
};

bool isRequired(const QString& table) {
    return requiredLegacyFiles().contains(table + QStringLiteral(".db"), Qt::CaseInsensitive);
}

} // namespace

bool looksLikeAccess(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray start = file.read(20);
    return start.size() == 20 && start.left(4) == QByteArray("\x00\x01\x00\x00", 4) &&
           (start.mid(4, 15) == "Standard Jet DB" || start.mid(4, 15) == "Standard ACE DB");
}

Expected<SourceTable> readAccessTableHere(const QString& path, const QString& name) {
    const QByteArray file = QFile::encodeName(path);
    std::unique_ptr<MdbHandle, HandleCloser> mdb(mdb_open(file.constData(), MDB_NOFLAGS));
    if (!mdb)
        return Failure{QStringLiteral("it cannot be opened as an Access database")};
    mdb_set_date_fmt(mdb.get(), "%Y-%m-%d %H:%M:%S");
    mdb_set_boolean_fmt_numbers(mdb.get());
    mdb_set_bind_size(mdb.get(), kBindSize);
    if (!mdb_read_catalog(mdb.get(), MDB_TABLE))
        return Failure{QStringLiteral("its list of tables cannot be read")};
    SourceTable table;
    table.name = name;
    QByteArray tableName = name.toLatin1();
    std::unique_ptr<MdbTableDef, TableCloser> def(
        mdb_read_table_by_name(mdb.get(), tableName.data(), MDB_TABLE));
    if (!def)
        return table;
    if (!mdb_read_columns(def.get()))
        return Failure{QStringLiteral("the columns of %1 cannot be read").arg(name)};
    const int columns = int(def->num_cols);
    std::vector<QByteArray> buffers(size_t(columns), QByteArray(int(kBindSize), '\0'));
    std::vector<int> lengths(size_t(columns), 0);
    std::vector<bool> kept(size_t(columns), true);
    for (int i = 0; i < columns; ++i) {
        auto* column = static_cast<MdbColumn*>(g_ptr_array_index(def->columns, i));
        table.columns << QString::fromUtf8(column->name);
        // Pictures and binary values are nothing the program keeps.
        kept[size_t(i)] = column->col_type != MDB_OLE && column->col_type != MDB_BINARY;
        mdb_bind_column(def.get(), i + 1, buffers[size_t(i)].data(), &lengths[size_t(i)]);
    }
    mdb_rewind_table(def.get());
    while (mdb_fetch_row(def.get())) {
        QVariantList row;
        row.reserve(columns);
        for (int i = 0; i < columns; ++i) {
            const int length = std::min(lengths[size_t(i)], int(kBindSize));
            if (!kept[size_t(i)] || length <= 0)
                row << QVariant();
            else
                row << QString::fromUtf8(buffers[size_t(i)].constData(), length);
        }
        table.rows.push_back(std::move(row));
    }
    return table;
}

Expected<std::unique_ptr<LegacySource>> openAccessFile(const QString& path,
                                                       const TextLookup& texts) {
    const QFileInfo info(path);
    const auto refuse = [&](const QString& why) {
        return Failure{texts(1266, "%1 cannot be read as an Access database: %2")
                           .arg(QDir::toNativeSeparators(path), why)};
    };
    if (!info.isFile())
        return refuse(QStringLiteral("there is no such file"));
    if (!info.isReadable())
        return refuse(QStringLiteral("it cannot be read"));
    if (!looksLikeAccess(path))
        return refuse(QStringLiteral("it is not an Access database"));
    std::vector<SourceTable> tables;
    for (const LegacyTable& wanted : legacyTables()) {
        const QString name = QString::fromLatin1(wanted.name);
        const Expected<QByteArray> bytes = readInChild([&]() -> Expected<QByteArray> {
            Expected<SourceTable> table = readAccessTableHere(path, name);
            if (!table)
                return Failure{table.error()};
            return serialiseTable(*table);
        });
        if (!bytes)
            return refuse(QStringLiteral("%1: %2").arg(name, bytes.error()));
        std::optional<SourceTable> table = deserialiseTable(*bytes);
        if (!table)
            return refuse(QStringLiteral("%1: the reader's answer was damaged").arg(name));
        if (table->columns.isEmpty() && !isRequired(name))
            continue;
        const Outcome layout = checkLegacyLayout(wanted, table->columns);
        if (!layout)
            return refuse(layout.error());
        tables.push_back(std::move(*table));
    }
    return std::unique_ptr<LegacySource>(std::make_unique<MemorySource>(
        QDir::toNativeSeparators(info.absoluteFilePath()), std::move(tables)));
}

} // namespace diurna
