/*
 * Fills a clinical database with generated rows through raw multi-row INSERT statements on the
 * data module's connection, rather than through append and post. BatchInserter gathers rows for
 * one table and sends them 100 at a time, preparing one statement per batch size and keeping it
 * for reuse. generateClinicalData checks that the database is empty and then, in one transaction,
 * writes physicians with their settings, then patients with their plans, then examinations with
 * their protocols, day-period rows and measurements. After committing it posts a selection.
 * Dependent rows name their parents by counting from 1 (physician i, patient i, examination e).
 */
#include "ClinicalDataGenerator.h"

#include "database/DatabaseError.h"
#include "database/DayCount.h"

#include <QSqlError>
#include <QSqlQuery>
#include <cmath>
#include <map>
#include <memory>

namespace diurna::bench {
namespace {

// Rows per INSERT statement: few round trips to a server, well below every engine's limit on
// bound values.
constexpr int kRowsPerStatement = 100;

// Inserts rows in batches of kRowsPerStatement through one prepared multi-row statement per
// batch size. finish() stores the rows still pending.
class BatchInserter {
  public:
    // Keeps a reference to the connection, which must outlive the inserter. The columns fix the
    // order of the values that every added row must follow.
    BatchInserter(QSqlDatabase& database, QString table, QStringList columns)
        : database_(database), table_(std::move(table)), columns_(std::move(columns)) {}

    // The row is flushed as soon as 100 are pending. Full batches are therefore always 100 rows,
    // and only the final finish can use a smaller count, so an inserter prepares at most two
    // statements.
    void add(QVariantList values) {
        pending_.push_back(std::move(values));
        if (pending_.size() == kRowsPerStatement)
            finish();
    }

    // Binds every pending value positionally, row after row, to match the placeholders of the
    // statement for that many rows. When exec fails, the exception leaves the pending rows in
    // place.
    void finish() {
        if (pending_.empty())
            return;
        QSqlQuery& query = statementFor(static_cast<int>(pending_.size()));
        for (const QVariantList& row : pending_) {
            for (const QVariant& value : row)
                query.addBindValue(value);
        }
        if (!query.exec())
            fail(query);
        pending_.clear();
    }

  private:
    // The message names the table and carries the driver's error text.
    [[noreturn]] void fail(const QSqlQuery& query) const {
        throw DatabaseError(
            QStringLiteral("generating %1: %2").arg(table_, query.lastError().text()));
    }

    // Looks up the cache by row count and builds the statement on first use. For columns a,b,c and
    // 2 rows it prepares INSERT INTO T (a,b,c) VALUES (?,?,?),(?,?,?). A measurement batch binds
    // 100 × 12 = 1200 values.
    QSqlQuery& statementFor(int rows) {
        std::unique_ptr<QSqlQuery>& slot = statements_[rows];
        if (!slot) {
            const QString one =
                QLatin1Char('(') +
                QStringList(columns_.size(), QStringLiteral("?")).join(QLatin1Char(',')) +
                QLatin1Char(')');
            slot = std::make_unique<QSqlQuery>(database_);
            if (!slot->prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES %3")
                                   .arg(table_, columns_.join(QLatin1Char(',')),
                                        QStringList(rows, one).join(QLatin1Char(',')))))
                fail(*slot);
        }
        return *slot;
    }

    QSqlDatabase& database_;
    QString table_;
    QStringList columns_;
    std::vector<QVariantList> pending_;
    // Prepared statements keyed by their row count, held for the inserter's lifetime.
    std::map<int, std::unique_ptr<QSqlQuery>> statements_;
};

// Splits on commas only, without trimming, so a list must not contain spaces.
QStringList columns(const char* list) {
    return QString::fromLatin1(list).split(QLatin1Char(','));
}

} // namespace

void generateClinicalData(TDMVesp& database, const ClinicalDataSize& size) {
    // Only the patient and examination tables are checked for rows.
    if (database.count(u"Beteg") != 0 || database.count(u"Vizsgalat") != 0)
        throw DatabaseError(QStringLiteral("the clinical data generator needs an empty database"));
    QSqlDatabase& connection = database.connection();
    // The first day of the generated examination dates.
    const double firstDay = toDayCount(QDate(2020, 1, 6));
    // The default is 3,000,000 / 50,000 = 60 measurements per examination, and never fewer than 1.
    // Zero examinations divide by 1 instead.
    const int perExamination = std::max(1, size.measurements / std::max(1, size.examinations));

    // The scope spans all inserts and is committed only after every table has been finished.
    TransactionScope scope(database);
    {
        BatchInserter physicians(connection, QStringLiteral("VizsOrv"),
                                 columns("VezetekNev,KeresztNev,Pecsetszam,Intezet"));
        BatchInserter settings(connection, QStringLiteral("OrvBeallit"), columns("OrvAz"));
        // Physicians and their settings rows are counted from 1, and settings row i names
        // physician i.
        for (int i = 1; i <= size.physicians; ++i) {
            physicians.add({QStringLiteral("Orvos%1").arg(i), QStringLiteral("Anna"),
                            QStringLiteral("P%1").arg(i), QStringLiteral("Klinika")});
            settings.add({i});
        }
        physicians.finish();
        settings.finish();
    }
    {
        BatchInserter patients(connection, QStringLiteral("Beteg"),
                               columns("VizsOrvAz,VezetekNev,KeresztNev,Tajszam,Szuldat,Neme,"
                                       "Lakcim,Diagnozis,Hibaismetles"));
        BatchInserter plans(connection, QStringLiteral("MerTerv"),
                            columns("BetegAz,AktKez,PaszKez,SpecKez,SpecVeg,VizsSzam"));
        // Integer division: 50,000 / 10,000 = 5 by default.
        const int examinationsPerPatient = size.examinations / std::max(1, size.patients);
        for (int i = 1; i <= size.patients; ++i) {
            // The physician cycles through 1 to physicians: with 20 physicians, patient 19 gets 20
            // and patient 20 gets 1. Birth dates cycle over 20,000 days from 1940-01-01.
            patients.add({i % size.physicians + 1, QStringLiteral("Beteg%1").arg(i),
                          QStringLiteral("Béla"), QStringLiteral("%1").arg(100000000 + i, 9),
                          toDayCount(QDate(1940, 1, 1)) + i % 20000, i % 2 == 0,
                          QStringLiteral("Fő utca %1.").arg(i % 200),
                          QStringLiteral("Hypertonia essentialis, kezelés alatt."), true});
            // Times as fractions of a day: 0.25 is 06:00, 22/24 is 22:00 and 10/24 is 10:00.
            plans.add({i, 0.25, 22.0 / 24, 0.25, 10.0 / 24, examinationsPerPatient});
        }
        patients.finish();
        plans.finish();
    }
    {
        BatchInserter examinations(connection, QStringLiteral("Vizsgalat"),
                                   columns("VizsOrvAz,BetegAz,MuszTipus,VizsNev,VizsTipus,"
                                           "MerTervAz,StartIdo,FelProgIdo,LekerdIdo,LastMerSzam"));
        BatchInserter protocols(connection, QStringLiteral("VizsDay"),
                                columns("VizsAz,MerTervNev,AktKez,AktInter,PaszKez,PaszInter,"
                                        "VisIdo"));
        BatchInserter periods(connection, QStringLiteral("Napszak"),
                              columns("VizsAz,MeresIdo,Esemeny"));
        BatchInserter measurements(connection, QStringLiteral("MerErtek"),
                                   columns("VizsAz,MeresSzam,MeresIdo,Systole,Diastole,MAP,Pulzus,"
                                           "Zajos,Ebren,Normal,Ervenyes,Esemeny"));
        for (int e = 1; e <= size.examinations; ++e) {
            // Round-robin over patients: examination 10,001 goes back to patient 1. The physician
            // uses the same formula as in the patient rows, so it matches the patient's own
            // physician.
            const int patient = (e - 1) % size.patients + 1;
            const int physician = patient % size.physicians + 1;
            // 21:00 on one of 2000 consecutive days from firstDay. Examination 2000 falls back to
            // day 0.
            const double start = firstDay + (e % 2000) + 21.0 / 24;
            // (e - 1) / patients + 1 numbers each patient's examinations: examination 10,001 is
            // patient 1's second.
            examinations.add({physician, patient, QStringLiteral("D"), (e - 1) / size.patients + 1,
                              QStringLiteral("Z"), 1, start, start - 0.01, start + 1.1,
                              perExamination});
            protocols.add(
                {e, QStringLiteral("15/30 (24h), Standard 1"), 0.25, 15, 22.0 / 24, 30, 24});
            const double day = std::floor(start);
            // Six rows per examination: 06:00 and 22:00 on the start's day and on the two days
            // after it.
            for (int d = 0; d < 3; ++d) {
                periods.add({e, day + d + 0.25, 5});
                periods.add({e, day + d + 22.0 / 24, 4});
            }
            for (int m = 1; m <= perExamination; ++m) {
                // Counting m from 1 puts the first reading 15 minutes after start. Sixty readings
                // run from 21:15 to 12:00 the next day.
                const double moment = start + m * (15.0 / 1440);
                // Systolic ranges over 110 to 159 and diastolic over 65 to 94. For example, e 1
                // and m 1 give 130/79 and a third value of 79 + 51/3 = 96.
                const int systole = 110 + (e * 7 + m * 13) % 50;
                const int diastole = 65 + (e * 3 + m * 11) % 30;
                // The flag holds for 16 of every 24 consecutive readings, and every 40th reading
                // gets 1 in the last column.
                measurements.add({e, m, moment, systole, diastole,
                                  diastole + (systole - diastole) / 3, 60 + (e + m) % 30, 0,
                                  (m % 24) < 16, true, true, m % 40 == 0 ? 1 : 0});
            }
        }
        // Sends whatever each table has left below a full batch of 100.
        examinations.finish();
        protocols.finish();
        periods.finish();
        measurements.finish();
    }
    scope.commit();
    // After the commit, the middle physician and patient are selected: 10 and 5000 with the
    // defaults.
    CurrentSelection selection = database.selection();
    selection.vizsOrvAz = size.physicians / 2;
    selection.betegAz = size.patients / 2;
    database.postSelection(selection);
}

// Opens the home folder's database with default settings and throws on failure. The data module
// lives only for this call.
void generateClinicalData(const HomeFolder& home, const ClinicalDataSize& size) {
    auto database = TDMVesp::open(home, ProgramSettings{});
    if (!database)
        throw DatabaseError(database.error());
    generateClinicalData(**database, size);
}

} // namespace diurna::bench
