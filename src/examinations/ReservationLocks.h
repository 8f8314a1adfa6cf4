#pragma once

#include <memory>
#include <set>

namespace diurna {

class TDMVesp;

// Tells a reserved examination row whose Send is still running from one left behind by a
// program that ended during its transfer. A Send holds the lock of its reserved row until the
// row is completed or removed; the lock goes with the program (its database session, or its
// open lock file), so a row nobody holds is a leftover. Several workstations and a command line
// next to the windows may send at once.
class ReservationLocks {
  public:
    virtual ~ReservationLocks() = default;

    // Marks the examination as reserved by this program; false when another program holds it.
    bool take(int vizsAz);
    void release(int vizsAz) noexcept;
    // Whether a running program, this one included, holds the examination.
    bool held(int vizsAz);

  protected:
    virtual bool tryLock(int vizsAz) = 0;
    virtual void unlock(int vizsAz) noexcept = 0;

  private:
    std::set<int> own_;
};

// The locks of the database: advisory locks of the session on PostgreSQL, locks on a file next
// to the database file for SQLite. Throws DatabaseError when they cannot be had.
std::unique_ptr<ReservationLocks> reservationLocksFor(TDMVesp& db);

// Holds one reservation's lock until it goes.
class HeldReservation {
  public:
    HeldReservation(ReservationLocks& locks, int vizsAz) : locks_(locks), vizsAz_(vizsAz) {}
    ~HeldReservation() { locks_.release(vizsAz_); }
    HeldReservation(const HeldReservation&) = delete;
    HeldReservation& operator=(const HeldReservation&) = delete;

  private:
    ReservationLocks& locks_;
    int vizsAz_;
};

} // namespace diurna
