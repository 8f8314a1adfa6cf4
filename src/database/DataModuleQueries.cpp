// The named queries of the data module: each reads only the rows of one key.

#include "database/DataModule.h"
#include "database/DatabaseError.h"
#include "database/SchemaCatalogue.h"
#include "frame/ListCollation.h"

#include <algorithm>

namespace diurna {
namespace {

// Joins the qualified name of every column of the table with ", ", in the table's column order.
// This gives tableRows a select list that returns all of the table's columns.
QString columnsOf(const TableDef& table) {
    QStringList names;
    for (const ColumnDef& column : table.columns)
        names << column.qName();
    return names.join(QStringLiteral(", "));
}

// The rows in the order of the columns, each compared with the collator, the key last so that
// equal names keep one order.
Cursor collated(const Cursor& rows, const QCollator& collator, const QStringList& columns,
                const QString& key) {
    // The sort works on its own copy of the rows, because the cursor passed in is const. The
    // result is a new Cursor built from the sorted copy.
    std::vector<Row> sorted = rows.rows();
    std::stable_sort(sorted.begin(), sorted.end(), [&](const Row& a, const Row& b) {
        for (const QString& column : columns) {
            // The first column whose texts differ under the collator decides the order. For
            // example, with VezetekNev and KeresztNev, two rows with the same surname are ordered
            // by given name.
            if (const int order = collator.compare(a.text(column), b.text(column)); order != 0)
                return order < 0;
        }
        // When every listed column compares equal, the integer key decides. This makes the order
        // total, so equal names come out by ascending key whatever order the database returned
        // them in.
        return a.integer(key) < b.integer(key);
    });
    return Cursor(std::move(sorted));
}

} // namespace

// The collator follows the language recorded in the current selection, so name lists sort by that
// language's rules and not by the database's own ordering.
QCollator TDMVesp::listCollator() const {
    return diurna::listCollator(selection().lastLanguageDrv);
}

// Selects every column of the named table, with an optional WHERE clause whose named parameters
// come from params. The table definition is handed to the select along with the statement.
Cursor TDMVesp::tableRows(const char* table, const QString& where, const ColumnValues& params,
                          const QString& orderBy) const {
    const TableDef& def = tableDef(QString::fromLatin1(table));
    QString sql = QStringLiteral("SELECT %1 FROM %2").arg(columnsOf(def), def.qName());
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where;
    // An empty orderBy falls back to the table's key column, so unsorted callers still get a fixed
    // order. For example, officeReadings passes none and gets its rows by the rendintvernyomas
    // key.
    sql += QStringLiteral(" ORDER BY ") + (orderBy.isEmpty() ? def.keyName() : orderBy);
    return sql_->select(sql, params, &def);
}

// All physicians are read in key order and then sorted in memory by surname, then given name,
// under the list collator, with VizsOrvAz breaking ties.
Cursor TDMVesp::physicianList() const {
    return collated(tableRows("VizsOrv", QString(), {}, QString()), listCollator(),
                    {QStringLiteral("VezetekNev"), QStringLiteral("KeresztNev")},
                    QStringLiteral("VizsOrvAz"));
}

// Selects either the physician's own patients or every other patient, then sorts them in memory.
// The sort is by surname and given name, or by Tajszam compared as text under the collator, with
// BetegAz as the tie-break.
Cursor TDMVesp::patientList(int vizsOrvAz, PatientScope scope, PatientOrder order) const {
    // A patient without a physician belongs to nobody, so the transfer list offers it too.
    const QString where = scope == PatientScope::OwnPatients
                              ? QStringLiteral("VizsOrvAz = :o")
                              : QStringLiteral("(VizsOrvAz IS NULL OR VizsOrvAz <> :o)");
    // Only these five columns are read, and unlike tableRows no table definition is passed.
    const Cursor rows =
        sql_->select(QStringLiteral("SELECT VezetekNev, KeresztNev, Lakcim, Tajszam, BetegAz "
                                    "FROM Beteg WHERE %1")
                         .arg(where),
                     {{QStringLiteral("o"), vizsOrvAz}});
    const QStringList columns =
        order == PatientOrder::ByName
            ? QStringList{QStringLiteral("VezetekNev"), QStringLiteral("KeresztNev")}
            : QStringList{QStringLiteral("Tajszam")};
    return collated(rows, listCollator(), columns, QStringLiteral("BetegAz"));
}

// Joins each dose row of the patient with its drug and orders them by drug name, then by the dose
// row's Azon, so two doses of one drug keep a fixed order. A dose whose drug has no gyogyszer row
// is dropped by the inner join.
Cursor TDMVesp::medication(int betegAz) const {
    return sql_->select(
        QStringLiteral("SELECT GY.GyogyszAzon, GY.Gyogysznev, D.Hanyszor, D.Dozis, D.Azon "
                       "FROM betegdozis D JOIN gyogyszer GY ON GY.GyogyszAzon = D.GyogyszAzon "
                       "WHERE D.BetegAz = :b ORDER BY GY.Gyogysznev, D.Azon"),
        {{QStringLiteral("b"), betegAz}});
}

Cursor TDMVesp::officeReadings(int betegAz) const {
    return tableRows("rendintvernyomas", QStringLiteral("BetegAzon = :b"),
                     {{QStringLiteral("b"), betegAz}}, QString());
}

// Same as officeReadings, for the patient recorded in the current selection.
Cursor TDMVesp::officeReadingsOfSelectedPatient() const {
    return officeReadings(selection().betegAz);
}

// Averages systole, diastole and pulse over one patient's office readings of a single day. An
// aggregate without GROUP BY yields one row even when nothing matches.
std::optional<OfficeReadingMean> TDMVesp::officeReadingDayMean(int betegAz,
                                                               const QDate& day) const {
    const Cursor rows = sql_->select(
        QStringLiteral("SELECT AVG(Systole), AVG(Diastole), AVG(Pulzus), COUNT(*) "
                       "FROM rendintvernyomas WHERE BetegAzon = :b AND MeresDatuma = :d"),
        {{QStringLiteral("b"), betegAz}, {QStringLiteral("d"), day}});
    // The single aggregate row is always present, so front() has a row to return. When nothing
    // matched, its averages are NULL and its count is 0.
    const Row& row = rows.rows().front();
    const int count = row.valueAt(3).toInt();
    // The count, not the averages, decides whether there is a mean. For example, systoles of 120,
    // 130 and 140 give 130 with count 3, while no readings give nullopt instead of zeros.
    if (count == 0)
        return std::nullopt;
    return OfficeReadingMean{row.valueAt(0).toDouble(), row.valueAt(1).toDouble(),
                             row.valueAt(2).toDouble(), count};
}

Cursor TDMVesp::laboratory(int betegAz) const {
    return tableRows("Labor", QStringLiteral("BetegAz = :b"), {{QStringLiteral("b"), betegAz}},
                     QString());
}

Cursor TDMVesp::presets(int orvAz) const {
    return tableRows("Period", QStringLiteral("OrvAz = :o"), {{QStringLiteral("o"), orvAz}},
                     QString());
}

// Examinations that match the physician, the patient and the instrument type all at once.
Cursor TDMVesp::examinationList(int vizsOrvAz, int betegAz, const QString& muszTipus) const {
    return tableRows("Vizsgalat",
                     QStringLiteral("VizsOrvAz = :o AND BetegAz = :b AND MuszTipus = :m"),
                     {{QStringLiteral("o"), vizsOrvAz},
                      {QStringLiteral("b"), betegAz},
                      {QStringLiteral("m"), muszTipus}},
                     QString());
}

Cursor TDMVesp::examinationsOfPatient(int betegAz) const {
    return tableRows("Vizsgalat", QStringLiteral("BetegAz = :b"), {{QStringLiteral("b"), betegAz}},
                     QString());
}

Cursor TDMVesp::examinationsOfPhysician(int vizsOrvAz) const {
    return tableRows("Vizsgalat", QStringLiteral("VizsOrvAz = :o"),
                     {{QStringLiteral("o"), vizsOrvAz}}, QString());
}

// Finds the type D examination with this VizsNev for the physician and patient. It then fetches
// the physician, the patient and the VizsDay row; if any of the four is missing, the result is
// nullopt rather than a partial record.
std::optional<ExaminationDetails> TDMVesp::examinationDetails(int vizsOrvAz, int betegAz,
                                                              int vizsNev) const {
    auto examination = locate(u"Vizsgalat", {{QStringLiteral("VizsOrvAz"), vizsOrvAz},
                                             {QStringLiteral("BetegAz"), betegAz},
                                             {QStringLiteral("MuszTipus"), QStringLiteral("D")},
                                             {QStringLiteral("VizsNev"), vizsNev}});
    if (!examination)
        return std::nullopt;
    auto physician = locateKey(u"VizsOrv", vizsOrvAz);
    auto patient = locateKey(u"Beteg", betegAz);
    // The protocol row is looked up by the examination's own key, so VizsDay shares its key with
    // Vizsgalat.
    auto protocol = locateKey(u"VizsDay", examination->key());
    if (!physician || !patient || !protocol)
        return std::nullopt;
    return ExaminationDetails{std::move(*examination), std::move(*physician), std::move(*patient),
                              std::move(*protocol)};
}

// All measurements of one examination in time order, with MerErtAz breaking ties between rows that
// share a MeresIdo.
Cursor TDMVesp::measurements(int vizsAz) const {
    return tableRows("MerErtek", QStringLiteral("VizsAz = :v"), {{QStringLiteral("v"), vizsAz}},
                     QStringLiteral("MeresIdo, MerErtAz"));
}

// Like measurements, but only rows whose Esemeny is at most 1. This excludes the Esemeny 2 rows
// that patientEvents reads.
Cursor TDMVesp::seriesMeasurements(int vizsAz) const {
    return tableRows("MerErtek", QStringLiteral("VizsAz = :v AND Esemeny <= 1"),
                     {{QStringLiteral("v"), vizsAz}}, QStringLiteral("MeresIdo, MerErtAz"));
}

// Rows with Esemeny 2 whose Ervenyes matches the boolean true bound as :t, in key order.
Cursor TDMVesp::patientEvents(int vizsAz) const {
    return tableRows("MerErtek", QStringLiteral("VizsAz = :v AND Esemeny = 2 AND Ervenyes = :t"),
                     {{QStringLiteral("v"), vizsAz}, {QStringLiteral("t"), true}}, QString());
}

Cursor TDMVesp::dayPeriods(int vizsAz) const {
    return tableRows("Napszak", QStringLiteral("VizsAz = :v"), {{QStringLiteral("v"), vizsAz}},
                     QString());
}

// Every VisszaOlv row with no filter, ordered by MeresIdo, then Azon.
Cursor TDMVesp::stagedMeasurements() const {
    return tableRows("VisszaOlv", QString(), {}, QStringLiteral("MeresIdo, Azon"));
}

} // namespace diurna
