/*
 * Turns a SourceTable into bytes with QDataStream and back, and finds a column by name. The stream
 * holds the magic number, the name, the column list and the row count, then each row, then the
 * damage count and each damage entry as row, column and problem, then the magic again.
 * deserialiseTable reads in exactly that order and checks the stream status after each group, so
 * short, extra or mismatched input gives nullopt. Both sides fix the stream version so that
 * QVariant values are encoded the same way.
 */
#include "exchange/legacy/SourceTable.h"

#include <QDataStream>
#include <QIODevice>

namespace diurna {
namespace {

// Changes whenever the layout below changes: parent and child are always the same program, but
// a stray stream must never pass for a table.
constexpr quint32 kMagic = 0x4c475431; // "LGT1"

} // namespace

// The search is linear and ignores case, and the first match wins: with columns "Id" and "ID",
// looking up "id" gives 0.
int SourceTable::columnIndex(QStringView column) const {
    for (qsizetype i = 0; i < columns.size(); ++i) {
        if (column.compare(columns[i], Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    }
    return -1;
}

QByteArray serialiseTable(const SourceTable& table) {
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // This must equal the version the reader sets; otherwise QVariant and QString values would be
    // written and read differently.
    out.setVersion(QDataStream::Qt_6_4);
    // Counts go out as quint64 so the reader can refuse a count larger than the whole stream
    // before it reserves anything.
    out << kMagic << table.name << table.columns << quint64(table.rows.size());
    for (const QVariantList& row : table.rows)
        out << row;
    out << quint64(table.damage.size());
    for (const SourceTable::Damage& damage : table.damage)
        out << qint32(damage.row) << qint32(damage.column) << damage.problem;
    // The closing magic lets the reader tell a complete stream from one cut after its last damage
    // entry.
    out << kMagic;
    return bytes;
}

std::optional<SourceTable> deserialiseTable(const QByteArray& bytes) {
    QDataStream in(bytes);
    in.setVersion(QDataStream::Qt_6_4);
    quint32 magic = 0;
    quint64 count = 0;
    SourceTable table;
    in >> magic >> table.name >> table.columns >> count;
    if (in.status() != QDataStream::Ok || magic != kMagic)
        return std::nullopt;
    // Each row takes at least a few bytes: a count beyond that is damage.
    if (count > quint64(bytes.size()))
        return std::nullopt;
    // The count is bounded by the stream length before this point, so a broken count cannot ask
    // for a huge allocation: a 1000-byte stream allows at most 1000 rows.
    table.rows.reserve(count);
    for (quint64 i = 0; i < count; ++i) {
        QVariantList row;
        in >> row;
        // Every row must hold exactly one value per column: a row of 3 values under 4 columns
        // refuses the whole table.
        if (in.status() != QDataStream::Ok || row.size() != table.columns.size())
            return std::nullopt;
        table.rows.push_back(std::move(row));
    }
    quint64 damaged = 0;
    in >> damaged;
    if (in.status() != QDataStream::Ok || damaged > quint64(bytes.size()))
        return std::nullopt;
    for (quint64 i = 0; i < damaged; ++i) {
        qint32 row = 0, column = 0;
        QString problem;
        in >> row >> column >> problem;
        // A damage entry must name an existing cell: a row in [0, count) and a column in [0,
        // columns.size()).
        if (in.status() != QDataStream::Ok || row < 0 || quint64(row) >= count || column < 0 ||
            column >= table.columns.size())
            return std::nullopt;
        table.damage.push_back({row, column, problem});
    }
    in >> magic;
    // atEnd makes any byte after the closing magic a refusal too.
    if (in.status() != QDataStream::Ok || magic != kMagic || !in.atEnd())
        return std::nullopt;
    return table;
}

} // namespace diurna
