#pragma once

#include "database/ColumnDef.h"

#include <QString>
#include <QStringView>
#include <vector>

namespace diurna {

// One table of the clinical database: its canonical name, its columns in order and the column
// that identifies a row (a counter or a natural key).
struct TableDef {
    const char* name;
    const char* key;
    std::vector<ColumnDef> columns;

    QString qName() const { return QString::fromLatin1(name); }
    QString keyName() const { return QString::fromLatin1(key); }
    // Names compare without regard to case, as the engines do.
    const ColumnDef* column(QStringView columnName) const;
    int columnIndex(QStringView columnName) const; // -1 when absent
    const ColumnDef& keyColumn() const;
};

} // namespace diurna
