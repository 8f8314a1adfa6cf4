/*
 * Test base for the risk data tests: SetUp posts a physician and a patient and makes them the
 * current selection, and helpers post further patients, office readings and laboratory rows. The
 * helpers use the doctor and patient keys from SetUp, so they only work once it has run. PrintTo
 * makes googletest print QString values as quoted text.
 */
#pragma once

#include "DatabaseTest.h"
#include "database/DayCount.h"
#include "database/records/OfficeReadingRecords.h"
#include "frame/WallClock.h"

#include <QDate>
#include <ostream>

// Texts in test failures as a reader sees them.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}
QT_END_NAMESPACE

namespace diurna::test {

// A data-module test (both engines) with a physician and a selected patient: Kiss Anna, a
// woman born on 7 March 1961.
class RiskStoreTest : public DatabaseTest {
  protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        // DatabaseTest::SetUp may skip the test or fail fatally; posting rows after that would
        // only add more failures.
        if (IsSkipped() || HasFatalFailure())
            return;
        doctor = post("VizsOrv", {{QStringLiteral("VezetekNev"), QStringLiteral("Szabó")},
                                  {QStringLiteral("KeresztNev"), QStringLiteral("Éva")},
                                  {QStringLiteral("Pecsetszam"), QStringLiteral("12345")}})
                     .key();
        patient = addPatient(QStringLiteral("Kiss"), QStringLiteral("Anna"), QDate(1961, 3, 7));
        select(patient);
    }

    int addPatient(const QString& family, const QString& first, const QDate& born,
                   bool male = false) {
        // Every patient posted here gets the same Tajszam, including the 48 that RiskFactorTest
        // adds.
        return post("Beteg", {{QStringLiteral("VizsOrvAz"), doctor},
                              {QStringLiteral("VezetekNev"), family},
                              {QStringLiteral("KeresztNev"), first},
                              {QStringLiteral("Tajszam"), QStringLiteral("111111110")},
                              {QStringLiteral("Neme"), male},
                              {QStringLiteral("Szuldat"), toDayCount(born)}})
            .key();
    }
    void select(int betegAz) {
        CurrentSelection selection = db().selection();
        selection.vizsOrvAz = doctor;
        selection.betegAz = betegAz;
        db().postSelection(selection);
    }
    void reading(const QDate& day, int systole, int hour = 9) {
        // Only the first of the three reading values varies; the reading is taken on the given day
        // at the given hour on the hour.
        addOfficeReading(db(), patient, {systole, 80, 70}, wallClock(day, QTime(hour, 0)));
    }
    // A laboratory result of the patient with its cholesterol values.
    int laboratory(const QDate& day, double total, double hdl,
                   const QString& totalUnit = QStringLiteral("mmol/l"),
                   const QString& hdlUnit = QStringLiteral("mmol/l"), int betegAz = -1) {
        // A negative betegAz picks the fixture's patient; LaboratoryEditorTest passes another
        // patient's key to add a row that must not be browsed.
        return post("Labor", {{QStringLiteral("BetegAz"), betegAz < 0 ? patient : betegAz},
                              {QStringLiteral("Labor_datum"), toDayCount(day)},
                              {QStringLiteral("Koleszterin"), total},
                              {QStringLiteral("Koleszterin_mertegys"), totalUnit},
                              {QStringLiteral("HDL_koleszterin"), hdl},
                              {QStringLiteral("HDL_koleszterin_mertegys"), hdlUnit}})
            .key();
    }

    // Both keys are 0 until SetUp posts the rows.
    int doctor = 0;
    int patient = 0;
};

} // namespace diurna::test
