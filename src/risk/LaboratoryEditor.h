#pragma once

#include "database/Cursor.h"
#include "frame/Expected.h"
#include "risk/LaboratoryRecords.h"

#include <QDate>
#include <QLocale>

namespace diurna {

class TDMVesp;

// The laboratory results of one patient as the risk window edits them, in two states. Browsing
// shows one stored result (the newest at first); stored results are never changed in place.
// Entering collects a new result, which leaving the entry stores dated today — so whoever
// starts typing over an old result makes a new one instead.
class LaboratoryEditor {
  public:
    enum class State { Browse, Entry };

    explicit LaboratoryEditor(TDMVesp& db, const QLocale& locale = QLocale::system());

    // The patient's results in key order, browsing the last one.
    void load(int betegAz);

    State state() const { return state_; }
    bool entering() const { return state_ == State::Entry; }
    int rowCount() const { return rows_.count(); }
    // The result browsed: its index, -1 when there is none or a new one is being entered.
    int position() const;
    // The result browsed; nullptr while entering or when the patient has none.
    const Row* shownRow() const;

    bool canGoPrevious() const;
    bool canGoNext() const;
    bool canDelete() const { return !entering() && shownRow(); }

    // Browse → entry (nothing happens while entering already).
    void startEntry();
    // Entry → browse: stores the typed result dated `today` and browses the last result. An
    // entry with nothing typed is dropped instead: an empty row would hide the newest real
    // result. A value that is no number, or a database that refuses the row, keeps the entry
    // (and everything typed) and fails. In browse state there is nothing to do.
    Outcome leaveEntry(const LaboratoryEntry& typed, const QDate& today);
    // Entry → browse without storing.
    void discardEntry();
    // Leaves the entry as above, then browses one result back or forward.
    Outcome previous(const LaboratoryEntry& typed, const QDate& today);
    Outcome next(const LaboratoryEntry& typed, const QDate& today);
    // Deletes the result browsed; the one after it is browsed then (or the new last one).
    void deleteShown();

  private:
    void reload(int position);

    TDMVesp& db_;
    QLocale locale_;
    int betegAz_ = -1;
    Cursor rows_;
    State state_ = State::Browse;
};

} // namespace diurna
