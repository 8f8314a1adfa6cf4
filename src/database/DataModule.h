#pragma once

#include "database/ConnectionHandle.h"
#include "database/CurrentSelection.h"
#include "database/Cursor.h"
#include "database/DatabaseLocation.h"
#include "database/ExaminationDetails.h"
#include "database/OfficeReadingMean.h"
#include "database/OpenOptions.h"
#include "database/PatientListQuery.h"
#include "database/PersonName.h"
#include "database/Row.h"
#include "database/SelectionEvents.h"
#include "database/SqlRunner.h"
#include "database/TransactionControl.h"
#include "database/TransactionScope.h"
#include "frame/Expected.h"
#include "frame/HomeFolder.h"
#include "frame/ProgramSettings.h"

#include <QCollator>
#include <QDate>
#include <QSqlDatabase>
#include <memory>
#include <optional>

namespace diurna {

// The data module: the one connection to the clinical database and every operation the program
// performs on it. Rows are read on demand by key (nothing is fetched whole), written with
// bound parameters only, and every write of several rows runs in one transaction
// (TransactionScope). Unexpected database errors throw DatabaseError; the action that caused
// them catches it at its top and shows one error box.
class TDMVesp {
  public:
    // Opens the database that settings.database.dbType names and stores settings.language into
    // the selection row (an empty language leaves the stored one). The embedded database is
    // created on first use; a server database must have been set up by `diurna-cli db init`
    // (initializeDatabase). A failure names the database and its location; nothing is deleted
    // or recreated.
    static Expected<std::unique_ptr<TDMVesp>> open(const HomeFolder& home,
                                                   const ProgramSettings& settings);
    static Expected<std::unique_ptr<TDMVesp>>
    open(const HomeFolder& home, const ProgramSettings& settings, const OpenOptions& options);

    ~TDMVesp();
    TDMVesp(const TDMVesp&) = delete;
    TDMVesp& operator=(const TDMVesp&) = delete;

    const DatabaseLocation& location() const { return location_; }
    SqlDialect dialect() const { return location_.dialect; }
    QSqlDatabase& connection();
    SelectionEvents& events() { return events_; }
    TransactionControl& transactions() { return *transactions_; }
    // The key of this workstation's selection row: its identifier on a server
    // (WorkstationIdentity.h), empty for the embedded database.
    const QString& workstation() const { return workstation_; }

    // --- Current selection (table Temp) -------------------------------------------------------
    CurrentSelection selection() const;
    // Stores the selection; announces a changed physician or patient through events() once it
    // is stored.
    void postSelection(const CurrentSelection& selection);
    std::optional<PersonName> physicianName(int vizsOrvAz) const;
    std::optional<PersonName> patientName(int betegAz) const;

    // --- Rows of any table ----------------------------------------------------------------------
    // A new row of the table with the column defaults; post() stores it.
    Row append(QStringView table) const;
    // The first row (in key order) whose columns equal the values; exact, case-sensitive for
    // text; a null value matches an empty column.
    std::optional<Row> locate(QStringView table, const ColumnValues& match) const;
    std::optional<Row> locateKey(QStringView table, const QVariant& key) const;
    // The matching rows, ordered by the given columns (key order when none).
    Cursor select(QStringView table, const ColumnValues& match = {},
                  const QStringList& orderBy = {}) const;
    int count(QStringView table, const ColumnValues& match = {}) const;
    // Inserts a new row or updates the modified columns of a stored one; afterwards `row` holds
    // what the database stored (its key, the defaults). An edited row that is no longer there
    // throws DatabaseError; one whose edited columns another writer changed since it was read
    // throws RowChangedElsewhere, and `row` then holds what is stored now.
    void post(Row& row);
    // Deletes the row by its key.
    void remove(const Row& row);
    // Deletes the matching rows; returns how many went.
    int removeWhere(QStringView table, const ColumnValues& match);

    // --- Free SQL: values only as ":Name" parameters --------------------------------------------
    Cursor query(const QString& sql, const ColumnValues& params = {}) const;
    QVariant scalar(const QString& sql, const ColumnValues& params = {}) const;
    int execute(const QString& sql, const ColumnValues& params = {});

    // --- Named queries ---------------------------------------------------------------------------
    // The lists of people sort with the collation of the program's language (the selection
    // row's language file, ListCollation.h), the same on both engines.
    QCollator listCollator() const;
    // Physicians by family and first name (rows of VizsOrv).
    Cursor physicianList() const;
    // VezetekNev, KeresztNev, Lakcim, Tajszam, BetegAz of the physician's patients or of every
    // other physician's patients, by name or by identification number.
    Cursor patientList(int vizsOrvAz, PatientScope scope, PatientOrder order) const;
    // Medication of a patient by drug name: GyogyszAzon, Gyogysznev, Hanyszor, Dozis, Azon.
    Cursor medication(int betegAz) const;
    // Office readings of a patient, in key order (rows of rendintvernyomas).
    Cursor officeReadings(int betegAz) const;
    // The office readings of the selected patient: the record filter of the patient window.
    Cursor officeReadingsOfSelectedPatient() const;
    // The mean office reading of one day; nullopt when there is none that day.
    std::optional<OfficeReadingMean> officeReadingDayMean(int betegAz, const QDate& day) const;
    // Laboratory results of a patient, oldest first (rows of Labor).
    Cursor laboratory(int betegAz) const;
    // The measurement-protocol presets of a physician, in key order (rows of Period).
    Cursor presets(int orvAz) const;
    // Examinations of a patient with a physician for a device letter, in key order.
    Cursor examinationList(int vizsOrvAz, int betegAz, const QString& muszTipus) const;
    Cursor examinationsOfPatient(int betegAz) const;
    Cursor examinationsOfPhysician(int vizsOrvAz) const;
    // The examination of the "D" monitor with that number, with its physician, patient and
    // protocol; nullopt when any of the four rows is missing.
    std::optional<ExaminationDetails> examinationDetails(int vizsOrvAz, int betegAz,
                                                         int vizsNev) const;
    // All measurement rows of an examination in time order.
    Cursor measurements(int vizsAz) const;
    // The rows that can enter statistics (Esemeny 0 and 1, valid or not), in time order.
    Cursor seriesMeasurements(int vizsAz) const;
    // The valid patient events (Esemeny 2), in stored order.
    Cursor patientEvents(int vizsAz) const;
    // The day-period switches of an examination in stored order (rows of Napszak).
    Cursor dayPeriods(int vizsAz) const;
    // The staged rows of a download in time order (rows of VisszaOlv).
    Cursor stagedMeasurements() const;

    // --- Writes of several rows, each in one transaction ----------------------------------------
    // The physician's settings row, created with the European thresholds (135/85 awake,
    // 120/70 asleep) and every display switch off when the physician has none yet.
    Row ensurePhysicianSettings(int orvAz);
    // The patient with everything that belongs to them: office readings, laboratory values,
    // medication, risk factors, plan, and each examination with its day periods, protocol and
    // measurements.
    void deletePatient(int betegAz);
    // The examination with its day periods, protocol, measurements and queued print pages.
    void deleteExamination(int vizsAz);
    // The physician with their settings and presets; their patients stay for another physician.
    void deletePhysician(int vizsOrvAz);

  private:
    TDMVesp(ConnectionHandle connection, DatabaseLocation location, QString workstation);
    void prepare(const QString& language);
    void ensureSelectionRow();
    Cursor tableRows(const char* table, const QString& where, const ColumnValues& params,
                     const QString& orderBy) const;

    // Declared first so that it closes last, after every statement that uses it.
    ConnectionHandle connection_;
    DatabaseLocation location_;
    QString workstation_;
    std::unique_ptr<SqlRunner> sql_;
    std::unique_ptr<TransactionControl> transactions_;
    SelectionEvents events_;
};

} // namespace diurna
