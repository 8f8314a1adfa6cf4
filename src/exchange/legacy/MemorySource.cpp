#include "exchange/legacy/MemorySource.h"

#include "database/ColumnDef.h"
#include "exchange/legacy/LegacyValue.h"

namespace diurna {

MemorySource::MemorySource(QString description, std::vector<SourceTable> tables)
    : description_(std::move(description)), tables_(std::move(tables)) {}

const SourceTable* MemorySource::find(const char* table) const {
    for (const SourceTable& candidate : tables_) {
        if (candidate.name.compare(QLatin1String(table), Qt::CaseInsensitive) == 0)
            return &candidate;
    }
    return nullptr;
}

int MemorySource::count(const char* table) {
    const SourceTable* found = find(table);
    return found ? static_cast<int>(found->rows.size()) : 0;
}

SourceRow MemorySource::rowAt(const SourceTable& table, int at) const {
    SourceRow row{at + 1, Row::queryRow(table.columns, table.rows[static_cast<size_t>(at)]), {}};
    // Damage is rare: a scan of the short list costs less than an index on every table.
    for (const SourceTable::Damage& damage : table.damage) {
        if (damage.row == at)
            row.damage.insert(table.columns[damage.column].toLower(), damage.problem);
    }
    return row;
}

std::vector<SourceRow> MemorySource::rows(const char* table) {
    std::vector<SourceRow> result;
    if (const SourceTable* found = find(table)) {
        result.reserve(found->rows.size());
        for (size_t i = 0; i < found->rows.size(); ++i)
            result.push_back(rowAt(*found, static_cast<int>(i)));
    }
    return result;
}

const MemorySource::Index& MemorySource::indexOf(const SourceTable& table, const char* column) {
    const QString name =
        table.name.toLower() + QLatin1Char('.') + QString::fromLatin1(column).toLower();
    auto existing = indexes_.find(name);
    if (existing != indexes_.end())
        return existing->second;
    Index index;
    const int at = table.columnIndex(QString::fromLatin1(column));
    if (at >= 0) {
        const ColumnDef key{"key", ColumnType::Integer};
        for (size_t i = 0; i < table.rows.size(); ++i) {
            const LegacyValue value = legacyValue(key, table.rows[i][at]);
            if (value.ok() && !value.value.isNull())
                index[value.value.toInt()].push_back(static_cast<int>(i));
        }
    }
    return indexes_.emplace(name, std::move(index)).first->second;
}

std::vector<SourceRow> MemorySource::rowsWhere(const char* table, const char* column, int key) {
    std::vector<SourceRow> result;
    const SourceTable* found = find(table);
    if (!found)
        return result;
    const Index& index = indexOf(*found, column);
    const auto hit = index.constFind(key);
    if (hit == index.constEnd())
        return result;
    for (const int at : *hit)
        result.push_back(rowAt(*found, at));
    return result;
}

} // namespace diurna
