// Wall-clock date-times through the data module. These tests run a second time under a zone with
// daylight saving (scripts/test): the spring-forward night skips 02:00-03:00 on the computer's
// clock, the autumn night repeats it, yet a monitor keeps measuring on its own clock and a patient
// can be born on such a day.

#include "DatabaseTest.h"
#include "database/DatabaseError.h"
#include "database/DayCount.h"
#include "database/SchemaCatalogue.h"
#include "database/records/OfficeReadingRecords.h"
#include "database/records/PatientRecords.h"
#include "frame/WallClock.h"

namespace diurna::test {
namespace {

// The European changes of 2025: 30 March (02:00 -> 03:00) and 26 October (03:00 -> 02:00).
const QDate kSpringForward(2025, 3, 30);
const QDate kAutumnBack(2025, 10, 26);

// Midnights that Europe/Budapest skipped: a local QDateTime of these days at 00:00 is invalid.
const QDate kSkippedMidnights[] = {QDate(1981, 3, 29), QDate(1954, 5, 23), QDate(1980, 4, 6),
                                   QDate(1982, 3, 28), QDate(1983, 3, 27)};

TEST(DayCount, EveryWallClockTimeRoundTripsExactlyAndValid) {
    struct Case {
        QDate date;
        QTime time;
    };
    std::vector<Case> cases = {{kSpringForward, QTime(1, 59)},    {kSpringForward, QTime(2, 0)},
                               {kSpringForward, QTime(2, 30)},    {kSpringForward, QTime(3, 0)},
                               {kAutumnBack, QTime(2, 0)},        {kAutumnBack, QTime(2, 30)},
                               {kAutumnBack, QTime(2, 59, 59)},   {kAutumnBack, QTime(3, 0)},
                               {QDate(1899, 12, 31), QTime(0, 0)}};
    for (const QDate& day : kSkippedMidnights)
        cases.push_back({day, QTime(0, 0)});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.date.toString(Qt::ISODate).toStdString() + " " +
                     c.time.toString().toStdString());
        const double count = toDayCount(wallClock(c.date, c.time));
        EXPECT_EQ(count, kDayCountOrigin.daysTo(c.date) + c.time.msecsSinceStartOfDay() / 864e5);
        const QDateTime back = fromDayCount(count);
        ASSERT_TRUE(back.isValid());
        EXPECT_EQ(back.date(), c.date);
        EXPECT_EQ(back.time(), c.time);
        EXPECT_EQ(back, wallClock(c.date, c.time));
        EXPECT_EQ(toDayCount(back), count);
    }
    // Half an hour apart on the monitor's clock is half an hour apart, whatever the zone does.
    EXPECT_EQ(fromDayCount(toDayCount(wallClock(kSpringForward, QTime(1, 30))))
                  .secsTo(fromDayCount(toDayCount(wallClock(kSpringForward, QTime(3, 0))))),
              90 * 60);
}

TEST(DayCount, AnInvalidValueIsRefusedNeverStoredAsNoDate) {
    Row patient = Row::newRowOf(tableDef(u"Beteg"));
    EXPECT_THROW(patient.setDateTime(u"Szuldat", QDateTime()), DatabaseError);
    EXPECT_FALSE(patient.isModified(u"Szuldat"));
    EXPECT_THROW(patient.setValue(u"Szuldat", QDateTime()), DatabaseError);
    EXPECT_THROW(patient.setValue(u"Szuldat", QDate()), DatabaseError);
    EXPECT_THROW(toDayCount(QDate()), DatabaseError);
    EXPECT_THROW(boundValue(QDateTime()), DatabaseError);
    // Emptying a column is said so.
    patient.setNull(u"Szuldat");
    EXPECT_TRUE(patient.isModified(u"Szuldat"));
    EXPECT_TRUE(patient.isNull(u"Szuldat"));
}

class DateTimeStorageTest : public DatabaseTest {};

TEST_P(DateTimeStorageTest, ReadingsOfTheChangeNightsKeepTheMonitorsTimesAndOrder) {
    // Spring: 02:00 and 02:30 do not exist on the computer's clock; autumn: 02:30 comes twice.
    const std::pair<QDate, QTime> readings[] = {
        {kSpringForward, QTime(1, 30)}, {kSpringForward, QTime(2, 0)},
        {kSpringForward, QTime(2, 30)}, {kSpringForward, QTime(3, 0)},
        {kAutumnBack, QTime(2, 0)},     {kAutumnBack, QTime(2, 30)},
        {kAutumnBack, QTime(2, 30)},    {kAutumnBack, QTime(3, 0)}};
    int number = 0;
    for (const auto& [date, time] : readings) {
        Row measurement = db().append(u"MerErtek");
        measurement.setInteger(u"VizsAz", 4);
        measurement.setInteger(u"MeresSzam", ++number);
        measurement.setDateTime(u"MeresIdo", wallClock(date, time));
        db().post(measurement);
        EXPECT_FALSE(measurement.isNull(u"MeresIdo"));
    }
    const Cursor stored = db().measurements(4);
    ASSERT_EQ(stored.count(), 8);
    for (int i = 0; i < stored.count(); ++i) {
        const Row& row = stored.rows()[static_cast<size_t>(i)];
        EXPECT_EQ(row.integer(u"MeresSzam"), i + 1);
        EXPECT_EQ(row.dateTime(u"MeresIdo"), wallClock(readings[i].first, readings[i].second));
    }
    // A wall-clock value finds its rows, the repeated half hour both of them.
    EXPECT_EQ(db().count(u"MerErtek",
                         {{QStringLiteral("MeresIdo"), wallClock(kSpringForward, QTime(2, 30))}}),
              1);
    EXPECT_EQ(db().count(u"MerErtek",
                         {{QStringLiteral("MeresIdo"), wallClock(kAutumnBack, QTime(2, 30))}}),
              2);
}

TEST_P(DateTimeStorageTest, BirthDatesOnSkippedMidnightsAndReadingsInTheSkippedHourAreKept) {
    for (const QDate& birth : kSkippedMidnights) {
        Row patient = newPatientRow(db(), -1);
        patient.setText(u"VezetekNev", QStringLiteral("Kiss"));
        patient.setDateTime(u"Szuldat", wallClock(birth));
        storePatient(db(), patient);
        const Row stored = *db().locateKey(u"Beteg", patient.key());
        ASSERT_FALSE(stored.isNull(u"Szuldat")) << birth.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(stored.dateTime(u"Szuldat").date(), birth);
        EXPECT_EQ(stored.dateTime(u"Szuldat").time(), QTime(0, 0));
    }
    const int key =
        addOfficeReading(db(), 1, {131, 85, 70}, wallClock(kSpringForward, QTime(2, 15)));
    const Row reading = *db().locateKey(u"rendintvernyomas", key);
    EXPECT_EQ(officeReadingMoment(reading), wallClock(kSpringForward, QTime(2, 15)));
    EXPECT_EQ(reading.dayCount(u"MeresDatuma"), toDayCount(kSpringForward));
}

DIURNA_ON_BOTH_BACKENDS(DateTimeStorageTest);

} // namespace
} // namespace diurna::test
