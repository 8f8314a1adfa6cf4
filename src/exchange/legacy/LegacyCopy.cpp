#include "exchange/legacy/LegacyCopy.h"

#include "database/DataModule.h"
#include "database/DatabaseError.h"
#include "exchange/legacy/LegacySource.h"
#include "exchange/legacy/LegacyTables.h"
#include "exchange/legacy/LegacyValue.h"

namespace diurna {
namespace {

// A row of the source that cannot be taken as it stands.
struct DamagedRow {
    QString table;
    int number;
    QString column;
    QString problem;
};

class PhysicianCopy {
  public:
    PhysicianCopy(TDMVesp& db, LegacySource& source, const LegacyCopyObserver& observer,
                  int& patientsDone)
        : db_(db), source_(source), observer_(observer), patientsDone_(patientsDone) {}

    // Copies the physician and everything under them; throws DamagedRow, DatabaseError or
    // LegacySourceError.
    LegacyCounts copy(const SourceRow& physician) {
        LegacyCounts counts;
        const int oldKey = ownKey(legacyTable("VizsOrv"), physician);
        const int newKey = copyRow(legacyTable("VizsOrv"), physician, {});
        counts.physicians = 1;
        const ColumnValues owner{{QStringLiteral("OrvAz"), newKey}};
        copyRows("Period", oldKey, owner);
        copyRows("OrvBeallit", oldKey, owner);
        for (const SourceRow& patient : source_.rowsWhere("Beteg", "VizsOrvAz", oldKey)) {
            counts.examinations += copyPatient(patient, newKey);
            ++counts.patients;
            ++patientsDone_;
            if (observer_.patientDone)
                observer_.patientDone(patientsDone_);
        }
        return counts;
    }

  private:
    int copyPatient(const SourceRow& patient, int physicianKey) {
        const LegacyTable& beteg = legacyTable("Beteg");
        const int oldKey = ownKey(beteg, patient);
        const int newKey = copyRow(beteg, patient, {{QStringLiteral("VizsOrvAz"), physicianKey}});
        copyRows("betegadatok", oldKey, {{QStringLiteral("BetegAzon"), newKey}});
        copyRows("MerTerv", oldKey, {{QStringLiteral("BetegAz"), newKey}});
        copyRows("Labor", oldKey, {{QStringLiteral("BetegAz"), newKey}});
        copyRows("rendintvernyomas", oldKey, {{QStringLiteral("BetegAzon"), newKey}});
        const LegacyTable& vizsgalat = legacyTable("Vizsgalat");
        int examinations = 0;
        for (const SourceRow& exam : source_.rowsWhere("Vizsgalat", "BetegAz", oldKey)) {
            const int oldExam = ownKey(vizsgalat, exam);
            const int newExam = copyRow(
                vizsgalat, exam,
                {{QStringLiteral("BetegAz"), newKey}, {QStringLiteral("VizsOrvAz"), physicianKey}});
            const ColumnValues examKey{{QStringLiteral("VizsAz"), newExam}};
            copyRows("MerErtek", oldExam, examKey);
            copyRows("Napszak", oldExam, examKey);
            copyRows("VizsDay", oldExam, examKey);
            ++examinations;
        }
        return examinations;
    }

    void copyRows(const char* name, int ownerKey, const ColumnValues& keys) {
        const LegacyTable& table = legacyTable(name);
        for (const SourceRow& row : source_.rowsWhere(name, table.ownerColumn, ownerKey)) {
            copyRow(table, row, keys);
            if (table.firstRowOnly)
                break;
        }
    }

    int ownKey(const LegacyTable& table, const SourceRow& row) const {
        const ColumnDef key{table.ownKey, ColumnType::Integer};
        const LegacyValue value =
            legacyValue(key, cell(table, row, QString::fromLatin1(table.ownKey)));
        if (!value.ok() || value.value.isNull())
            throw DamagedRow{QString::fromLatin1(table.name), row.number,
                             QString::fromLatin1(table.ownKey),
                             value.ok() ? QStringLiteral("the key is empty") : value.problem};
        return value.value.toInt();
    }

    static QVariant cell(const LegacyTable& table, const SourceRow& row, const QString& column) {
        if (!row.values.has(column))
            throw DamagedRow{QString::fromLatin1(table.name), row.number, column,
                             QStringLiteral("the column is missing")};
        const auto damage = row.damage.constFind(column.toLower());
        if (damage != row.damage.constEnd())
            throw DamagedRow{QString::fromLatin1(table.name), row.number, column, *damage};
        return row.values.value(column);
    }

    void take(Row& target, const LegacyTable& table, const SourceRow& row,
              const QString& column) const {
        const ColumnDef* def = target.table()->column(column);
        if (!def)
            throw DatabaseError(
                QStringLiteral("%1 has no column %2").arg(target.table()->qName(), column));
        const LegacyValue value = legacyValue(*def, cell(table, row, column));
        if (!value.ok())
            throw DamagedRow{QString::fromLatin1(table.name), row.number, column, value.problem};
        target.setValue(column, value.value);
    }

    // Appends the row under the new owner keys; the key the database gave it.
    int copyRow(const LegacyTable& table, const SourceRow& row, const ColumnValues& keys) {
        Row target = db_.append(QString::fromLatin1(table.name));
        for (const QString& column : table.columns)
            take(target, table, row, column);
        for (const QString& column : table.optionalColumns) {
            if (row.values.has(column))
                take(target, table, row, column);
        }
        for (const auto& [column, value] : keys)
            target.setValue(column, value);
        db_.post(target);
        return target.key();
    }

    TDMVesp& db_;
    LegacySource& source_;
    const LegacyCopyObserver& observer_;
    int& patientsDone_;
};

QString physicianName(const SourceRow& physician) {
    const auto text = [&](const char* column) {
        return physician.values.has(QString::fromLatin1(column))
                   ? physician.values.value(QString::fromLatin1(column)).toString().trimmed()
                   : QString();
    };
    const QString name = (text("VezetekNev") + QLatin1Char(' ') + text("KeresztNev")).trimmed();
    return name.isEmpty() ? QStringLiteral("#%1").arg(physician.number) : name;
}

} // namespace

LegacyCopyResult copyLegacySource(TDMVesp& db, LegacySource& source,
                                  const LegacyCopyObserver& observer, const TextLookup& texts) {
    LegacyCopyResult result;
    int patientsDone = 0;
    try {
        const std::vector<SourceRow> physicians = source.rows("VizsOrv");
        if (observer.started)
            observer.started(static_cast<int>(physicians.size()), source.count("Beteg"));
        int started = 0;
        for (const SourceRow& physician : physicians) {
            if (observer.physicianStarted)
                observer.physicianStarted(++started);
            try {
                TransactionScope scope(db);
                const LegacyCounts counts =
                    PhysicianCopy(db, source, observer, patientsDone).copy(physician);
                scope.commit();
                result.copied.physicians += counts.physicians;
                result.copied.patients += counts.patients;
                result.copied.examinations += counts.examinations;
            } catch (const DamagedRow& damage) {
                result.notCopied << texts(1268, "Physician %1 was not copied: %2")
                                        .arg(physicianName(physician),
                                             texts(1267, "table %1, row %2, column %3: %4")
                                                 .arg(damage.table)
                                                 .arg(damage.number)
                                                 .arg(damage.column, damage.problem));
            }
            if (observer.cancelRequested && observer.cancelRequested()) {
                result.cancelled = true;
                break;
            }
        }
    } catch (const DatabaseError& error) {
        result.failure =
            texts(1269, "The database did not take the data (%1). The physicians copied before "
                        "stay; the rest was not copied.")
                .arg(error.message());
    } catch (const LegacySourceError& error) {
        result.failure =
            texts(1270, "The older data could no longer be read (%1). The physicians copied "
                        "before stay; the rest was not copied.")
                .arg(error.message());
    }
    return result;
}

} // namespace diurna
