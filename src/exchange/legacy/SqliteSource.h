#pragma once

#include "exchange/ExchangeTexts.h"
#include "exchange/legacy/LegacySource.h"
#include "frame/Expected.h"

#include <memory>

namespace diurna {

class ConnectionHandle;
class SqlRunner;

// A database file of this program (the embedded SQLite database of another installation or an
// older copy), read without ever being written. The connection opens on first use, on the
// thread that reads, as Qt SQL connections must stay on theirs.
class SqliteSource : public LegacySource {
  public:
    // Checks that the file is an SQLite database with every table and column the import reads;
    // the failure says what is wrong with it.
    static Expected<std::unique_ptr<SqliteSource>> open(const QString& path,
                                                        const TextLookup& texts = englishTexts());
    ~SqliteSource() override;

    QString describe() const override { return path_; }
    int count(const char* table) override;
    std::vector<SourceRow> rows(const char* table) override;
    std::vector<SourceRow> rowsWhere(const char* table, const char* column, int key) override;

  private:
    explicit SqliteSource(QString path);
    SqlRunner& sql();
    std::vector<SourceRow> select(const char* table, const QString& where,
                                  const ColumnValues& params);

    QString path_;
    std::unique_ptr<ConnectionHandle> connection_;
    std::unique_ptr<SqlRunner> sql_;
};

// True when the file begins as every SQLite database does.
bool looksLikeSqlite(const QString& path);

} // namespace diurna
