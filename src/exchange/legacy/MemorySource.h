#pragma once

#include "exchange/legacy/LegacySource.h"
#include "exchange/legacy/SourceTable.h"

#include <QHash>
#include <map>

namespace diurna {

// A source whose tables were read whole (Paradox tables, an Access file). Rows are found by an
// index built on first use of a column; a row whose column holds no usable key belongs to none.
class MemorySource : public LegacySource {
  public:
    MemorySource(QString description, std::vector<SourceTable> tables);

    QString describe() const override { return description_; }
    int count(const char* table) override;
    std::vector<SourceRow> rows(const char* table) override;
    std::vector<SourceRow> rowsWhere(const char* table, const char* column, int key) override;

  private:
    using Index = QHash<int, std::vector<int>>;
    const SourceTable* find(const char* table) const;
    const Index& indexOf(const SourceTable& table, const char* column);
    SourceRow rowAt(const SourceTable& table, int at) const;

    QString description_;
    std::vector<SourceTable> tables_;
    std::map<QString, Index> indexes_;
};

} // namespace diurna
