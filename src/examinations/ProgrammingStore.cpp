/*
 * Writes the outcome of a programming transfer to the database. storeProgrammedExamination runs
 * the private helpers in a fixed order inside one transaction: it deals with the previous
 * examination, fills in the reserved Vizsgalat row, appends the VizsDay protocol row and the
 * Napszak boundaries, then updates or creates the patient's MerTerv row. abandonReservation
 * deletes the reserved row and closes the previous examination only when the monitor was
 * overwritten. Both commit only after every step, so an exception leaves the transaction
 * uncommitted.
 */
#include "examinations/ProgrammingStore.h"

#include "database/DataModule.h"
#include "database/DatabaseError.h"
#include "database/DayCount.h"
#include "examinations/DayPeriodSwitches.h"
#include "examinations/ExaminationState.h"
#include "examinations/WallClockStamp.h"

namespace diurna {
namespace {

// A missing row is passed over without error.
void closeExamination(TDMVesp& db, int vizsAz) {
    if (std::optional<Row> row = db.locateKey(u"Vizsgalat", vizsAz)) {
        row->setText(u"VizsTipus", kClosed);
        db.post(*row);
    }
}

void setTime(Row& row, QStringView column, DayTime time) {
    row.setDayCount(column, dayCountOfDayTime(time));
}

void completeExaminationRow(TDMVesp& db, const Reservation& reservation,
                            const MeasurementPlan& plan, const Preset& preset,
                            const QDateTime& programmedAt) {
    // The reserved row must still exist; its loss throws, so nothing of the transaction is
    // committed.
    std::optional<Row> row = db.locateKey(u"Vizsgalat", reservation.vizsAz);
    if (!row)
        throw DatabaseError(
            QStringLiteral("the reserved examination %1 is gone").arg(reservation.vizsAz));
    row->setInteger(u"VizsNev", reservation.numbering.number);
    // The start is stored as wall-clock time converted from the plan's monitor stamp.
    row->setDayCount(u"StartIdo", toDayCount(wallClockOfStamp(plan.start)));
    row->setDayCount(u"FelProgIdo", toDayCount(programmedAt));
    row->setInteger(u"BetegAz", reservation.betegAz);
    row->setInteger(u"VizsOrvAz", reservation.vizsOrvAz);
    row->setInteger(u"MerTervAz", preset.perAz);
    row->setText(u"MuszTipus", kDeviceLetterD);
    db.post(*row);
}

void appendProtocolRow(TDMVesp& db, int vizsAz, const MeasurementPlan& plan, const Preset& preset) {
    Row row = db.append(u"VizsDay");
    row.setInteger(u"VizsAz", vizsAz);
    // The name and remark are joined: a name "A" with remark "B" gives "A, B".
    row.setText(u"MerTervNev", preset.name + QStringLiteral(", ") + preset.remark);
    row.setInteger(u"VisIdo", plan.hours);
    setTime(row, u"AktKez", plan.awakeStart);
    row.setInteger(u"AktInter", plan.awakeInterval);
    setTime(row, u"PaszKez", plan.asleepStart);
    row.setInteger(u"PaszInter", plan.asleepInterval);
    // Without a special period its columns are left unset.
    if (plan.specialOn) {
        setTime(row, u"SpecKez", plan.specialStart);
        setTime(row, u"SpecVeg", plan.specialEnd);
        row.setInteger(u"SpecInter", plan.specialInterval);
    }
    db.post(row);
}

void appendDayPeriods(TDMVesp& db, int vizsAz, const MeasurementPlan& plan) {
    const QDate startDay = wallClockOfStamp(plan.start).date();
    // One Napszak row for each boundary that initialDayPeriods derives from the start day and the
    // awake and asleep starts.
    for (const DayPeriodSwitch& boundary :
         initialDayPeriods(startDay, plan.awakeStart, plan.asleepStart)) {
        Row row = db.append(u"Napszak");
        row.setInteger(u"VizsAz", vizsAz);
        row.setDayCount(u"MeresIdo", toDayCount(boundary.time));
        row.setInteger(u"Esemeny", boundary.event);
        db.post(row);
    }
}

void updatePeriodTimes(TDMVesp& db, int betegAz, int number, const MeasurementPlan& plan) {
    // MerTerv is keyed by the patient, so each patient has one row, created on the first
    // programming.
    std::optional<Row> row = db.locateKey(u"MerTerv", betegAz);
    Row times = row ? *row : db.append(u"MerTerv");
    times.setInteger(u"BetegAz", betegAz);
    times.setInteger(u"VizsSzam", number);
    setTime(times, u"AktKez", plan.awakeStart);
    setTime(times, u"PaszKez", plan.asleepStart);
    // When the special period is off, an existing row keeps its earlier special times.
    if (plan.specialOn) {
        setTime(times, u"SpecKez", plan.specialStart);
        setTime(times, u"SpecVeg", plan.specialEnd);
    }
    db.post(times);
}

} // namespace

void storeProgrammedExamination(TDMVesp& db, const Reservation& reservation,
                                const MeasurementPlan& plan, const Preset& preset,
                                const QDateTime& programmedAt) {
    TransactionScope scope(db);
    const ExaminationNumbering& numbering = reservation.numbering;
    // A previousKey of -1 means there is no previous examination; replace wins over close when
    // both are set.
    if (numbering.previousKey != -1 && numbering.replace)
        db.deleteExamination(numbering.previousKey);
    else if (numbering.previousKey != -1 && numbering.close)
        closeExamination(db, numbering.previousKey);
    completeExaminationRow(db, reservation, plan, preset, programmedAt);
    appendProtocolRow(db, reservation.vizsAz, plan, preset);
    appendDayPeriods(db, reservation.vizsAz, plan);
    updatePeriodTimes(db, reservation.betegAz, numbering.number, plan);
    scope.commit();
}

void abandonReservation(TDMVesp& db, const Reservation& reservation, bool monitorOverwritten) {
    TransactionScope scope(db);
    db.deleteExamination(reservation.vizsAz);
    // Without an overwrite the previous examination stays open, as the monitor still holds it.
    if (monitorOverwritten && reservation.numbering.previousKey != -1)
        closeExamination(db, reservation.numbering.previousKey);
    scope.commit();
}

} // namespace diurna
