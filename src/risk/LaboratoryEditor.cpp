/*
 * Lets the risk window browse a patient's laboratory results and enter new ones, as a two-state
 * machine over a cursor of the patient's rows. load sets the patient and shows the newest row.
 * Navigation and leaving an entry store what was typed first, and only then move. After every
 * store or delete, reload reads the rows again and places the cursor on the wanted row or on the
 * last one.
 */
#include "risk/LaboratoryEditor.h"

#include "database/DataModule.h"
#include "database/DatabaseError.h"

#include <algorithm>

namespace diurna {

LaboratoryEditor::LaboratoryEditor(TDMVesp& db, const QLocale& locale) : db_(db), locale_(locale) {}

void LaboratoryEditor::load(int betegAz) {
    betegAz_ = betegAz;
    state_ = State::Browse;
    // Position -1 makes reload show the last row.
    reload(-1);
}

void LaboratoryEditor::reload(int position) {
    rows_ = db_.laboratory(betegAz_);
    if (rows_.isEmpty())
        return;
    // A position that is out of range after a change shows the last row. For example, deleting
    // index 2 of 3 rows calls reload(2) with 2 rows left, so index 1 is shown.
    if (position < 0 || position >= rows_.count())
        rows_.last();
    else
        rows_.moveTo(position);
}

int LaboratoryEditor::position() const {
    // While entering, no stored row is shown, even when rows exist.
    if (entering() || rows_.isEmpty())
        return -1;
    return rows_.position();
}

const Row* LaboratoryEditor::shownRow() const {
    return position() < 0 ? nullptr : &rows_.current();
}

bool LaboratoryEditor::canGoPrevious() const {
    // From an entry the way back leads through the newest stored result.
    if (entering())
        return !rows_.isEmpty();
    return position() > 0;
}

bool LaboratoryEditor::canGoNext() const {
    // Moving forward is only possible while browsing and not on the last row.
    return !entering() && position() >= 0 && position() < rows_.count() - 1;
}

void LaboratoryEditor::startEntry() {
    state_ = State::Entry;
}

Outcome LaboratoryEditor::leaveEntry(const LaboratoryEntry& typed, const QDate& today) {
    if (!entering())
        return succeeded();
    if (!typed.isBlank(locale_)) {
        try {
            // A value that is no number comes back as an error, and a row the database refuses
            // comes as a DatabaseError. Both return before the state changes, so the entry stays
            // open.
            const Expected<int> stored = storeLaboratoryEntry(db_, betegAz_, typed, today, locale_);
            if (!stored)
                return Failure{stored.error()};
        } catch (const DatabaseError& error) {
            return Failure{error.message()};
        }
    }
    state_ = State::Browse;
    // After storing, the rows are read again so the new result is among them, and the last one in
    // key order is shown.
    reload(-1);
    return succeeded();
}

void LaboratoryEditor::discardEntry() {
    if (!entering())
        return;
    state_ = State::Browse;
    reload(-1);
}

Outcome LaboratoryEditor::previous(const LaboratoryEntry& typed, const QDate& today) {
    // An entry left empty leads back to the newest result itself, the one it was started over.
    const bool droppingBlank = entering() && typed.isBlank(locale_);
    const Outcome left = leaveEntry(typed, today);
    if (!left)
        return left;
    // After a stored entry the cursor sits on the last row, so this steps to the row before it.
    // After a blank entry it stays on the newest row.
    if (!droppingBlank && position() > 0)
        rows_.prior();
    return succeeded();
}

Outcome LaboratoryEditor::next(const LaboratoryEntry& typed, const QDate& today) {
    const Outcome left = leaveEntry(typed, today);
    if (!left)
        return left;
    // After an entry the cursor is already on the last row, so next only stores and does not move.
    if (position() >= 0 && position() < rows_.count() - 1)
        rows_.next();
    return succeeded();
}

void LaboratoryEditor::deleteShown() {
    const Row* shown = shownRow();
    if (!shown)
        return;
    // The index is taken before deleting, so reload can show the row that moves into that index.
    const int at = position();
    deleteLaboratoryResult(db_, shown->key());
    reload(at);
}

} // namespace diurna
