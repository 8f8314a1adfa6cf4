/*
 * Reserves an examination row for a Send and clears reservations left behind. A reservation is
 * recognised only by three empty columns, and ReservationLocks separates the rows of a running
 * Send from leftovers. reserveExamination does all of its work in one transaction: it locks the
 * patient, checks the physician, removes leftovers, refuses if a reservation remains, numbers,
 * inserts, and takes the in-process lock before committing.
 */
#include "examinations/ExaminationReservation.h"

#include "database/DataModule.h"
#include "database/DatabaseError.h"
#include "examinations/ReservationLocks.h"
#include "examinations/RowLocks.h"

namespace diurna {
namespace {

// A reserved row: what only the completion of a Send writes is still empty.
const QString kReserved =
    QStringLiteral("MuszTipus IS NULL AND StartIdo IS NULL AND FelProgIdo IS NULL");

// Returns the reservation keys in ascending order, for one patient when betegAz is given and for
// all patients otherwise.
std::vector<int> reservedKeys(const TDMVesp& db, std::optional<int> betegAz) {
    QString sql = QStringLiteral("SELECT VizsAz FROM Vizsgalat WHERE ") + kReserved;
    ColumnValues params;
    if (betegAz) {
        sql += QStringLiteral(" AND BetegAz = :b");
        params.emplace_back(QStringLiteral("b"), *betegAz);
    }
    std::vector<int> keys;
    for (const Row& row : db.query(sql + QStringLiteral(" ORDER BY VizsAz"), params))
        keys.push_back(row.valueAt(0).toInt());
    return keys;
}

} // namespace

bool isReservation(const Row& vizsgalat) {
    return vizsgalat.isNull(u"MuszTipus") && vizsgalat.isNull(u"StartIdo") &&
           vizsgalat.isNull(u"FelProgIdo");
}

QString describeRefusal(SendRefusal refusal) {
    switch (refusal) {
    case SendRefusal::UnknownPatient:
        return QStringLiteral("the patient does not exist");
    case SendRefusal::UnknownPhysician:
        return QStringLiteral("the physician does not exist");
    case SendRefusal::AnotherSendRunning:
        return QStringLiteral("another program is programming a monitor for this patient");
    }
    return {};
}

// A held key belongs to a Send that is still running, so only the other keys are deleted and
// counted.
int removeLeftoverReservations(TDMVesp& db, ReservationLocks& locks, std::optional<int> betegAz) {
    int removed = 0;
    for (int vizsAz : reservedKeys(db, betegAz)) {
        if (locks.held(vizsAz))
            continue;
        db.deleteExamination(vizsAz);
        ++removed;
    }
    return removed;
}

std::variant<Reservation, SendRefusal> reserveExamination(TDMVesp& db, ReservationLocks& locks,
                                                          int vizsOrvAz, int betegAz) {
    TransactionScope scope(db);
    // Two workstations that send for one patient queue here.
    if (!lockPatientRow(db, betegAz))
        return SendRefusal::UnknownPatient;
    if (!db.locateKey(u"VizsOrv", vizsOrvAz))
        return SendRefusal::UnknownPhysician;
    removeLeftoverReservations(db, locks, betegAz);
    // Any reservation that survives the cleanup has its lock held, so a Send for this patient is
    // already in progress.
    if (!reservedKeys(db, betegAz).empty())
        return SendRefusal::AnotherSendRunning;

    Reservation reservation;
    reservation.vizsOrvAz = vizsOrvAz;
    reservation.betegAz = betegAz;
    reservation.numbering =
        numberNextExamination(db, vizsOrvAz, betegAz, periodTimesOf(db, betegAz).lastNumber);
    Row row = db.append(u"Vizsgalat");
    row.setInteger(u"VizsOrvAz", vizsOrvAz);
    row.setInteger(u"BetegAz", betegAz);
    row.setInteger(u"VizsNev", reservation.numbering.number);
    row.setInteger(u"LastMerSzam", 0);
    db.post(row);
    reservation.vizsAz = row.key();
    // The lock is taken before the commit so that a cleanup elsewhere cannot treat the new row as
    // a leftover. If the lock cannot be taken, the function throws before committing.
    if (!locks.take(reservation.vizsAz))
        throw DatabaseError(
            QStringLiteral("the new examination %1 is locked already").arg(reservation.vizsAz));
    try {
        scope.commit();
    } catch (...) {
        locks.release(reservation.vizsAz);
        throw;
    }
    return reservation;
}

} // namespace diurna
