#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <optional>
#include <vector>

namespace diurna {

// A table of an older database read whole into memory: the column names and the rows, each in
// column order, in the table's own order.
struct SourceTable {
    // A value the reader could not take (a memo whose block is gone, a date beyond any
    // calendar); the cell itself holds null.
    struct Damage {
        int row;
        int column;
        QString problem;
    };

    QString name;
    QStringList columns;
    std::vector<QVariantList> rows;
    std::vector<Damage> damage;

    int columnIndex(QStringView column) const; // -1 when absent
};

// The table as bytes, for a reader that runs in a child process and hands its result over a
// pipe; and back. A damaged or cut stream is nullopt, never a half table.
QByteArray serialiseTable(const SourceTable& table);
std::optional<SourceTable> deserialiseTable(const QByteArray& bytes);

} // namespace diurna
