#pragma once

#include "TestHome.h"
#include "database/DataModule.h"

#include <QDateTime>
#include <map>
#include <memory>

namespace diurna::test {

// Keys and values of the richly filled physician of a legacy fixture, as the source holds them.
struct RichPhysician {
    int vizsOrvAz = 0;
    int firstPatient = 0;  // with risk factors, plan, laboratory, office readings, examinations
    int secondPatient = 0; // with nothing under them
    int firstExam = 0;
    int merTervAz = 0; // the preset the examinations name (kept unchanged by an import)
};

// The wall-clock time of the first measurement: 02:30 on the night Budapest's clocks skip it.
QDateTime legacyMeasurementTime();

// An older installation's data, built through this program's own data module in a database of
// its own, and written out as that database file or as a folder of Paradox tables (with pxlib,
// as an older installation kept them).
class LegacySourceBuilder {
  public:
    LegacySourceBuilder();

    TDMVesp& db() { return *db_; }
    QString sqliteFile() const { return db_->location().sqliteFile; }

    // A physician with two presets, settings and two patients: the first with everything a
    // patient can have (two examinations of measurements, day periods and protocol), the
    // second with nothing under them.
    RichPhysician addRichPhysician(const QString& family = QStringLiteral("Szőke"));
    // A physician with `patients` bare patients.
    int addPlainPhysician(const QString& family, int patients);
    // A row that only the Paradox tables get: what this program's own schema cannot hold
    // (a second plan row of a patient, a date beyond any calendar).
    void addParadoxOnlyRow(const QString& table, const ColumnValues& values);

    // Writes every table of the legacy layout (the medication tables included) into `folder`.
    void writeParadox(const QString& folder) const;

  private:
    Row post(const char* table, const ColumnValues& values);

    TestHome home_;
    std::unique_ptr<TDMVesp> db_;
    std::map<QString, std::vector<ColumnValues>> paradoxOnly_;
};

} // namespace diurna::test
