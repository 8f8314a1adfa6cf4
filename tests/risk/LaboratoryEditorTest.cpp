// The two-state laboratory editor of the risk window on both engines: stored results are never
// changed in place, a new one is dated today, and browsing, failing and deleting keep the rows
// that are there.

#include "risk/LaboratoryEditor.h"

#include "RiskStoreTest.h"
#include "risk/LaboratoryItems.h"

namespace diurna::test {
namespace {

const QDate kToday(2025, 8, 20);
const QLocale kHungarian(QLocale::Hungarian, QLocale::Hungary);

// What a user typed: cholesterol and HDL, every other value left empty, the first units.
LaboratoryEntry typed(const QString& total, const QString& hdl) {
    LaboratoryEntry entry;
    // One value and one unit per laboratory item, in laboratoryItems() order; items without a unit
    // column get an empty unit, the others their first unit.
    for (const LaboratoryItem& item : laboratoryItems()) {
        entry.values << QString();
        entry.units << (item.unitColumn ? item.units.front() : QString());
    }
    // Indexes 0 and 1 stand for cholesterol and HDL only because those are the first two items of
    // laboratoryItems(), as the checks on Koleszterin and HDL_koleszterin show.
    entry.values[0] = total;
    entry.values[1] = hdl;
    return entry;
}

class LaboratoryEditorTest : public RiskStoreTest {
  protected:
    // Later tests expect the oldest row first, so a newly stored entry shows up as the last
    // element.
    std::vector<double> totals() {
        std::vector<double> values;
        for (const Row& row : db().laboratory(patient))
            values.push_back(row.real(u"Koleszterin"));
        return values;
    }
};

TEST_P(LaboratoryEditorTest, TypingOverAnOldResultMakesANewOneDatedToday) {
    const int old = laboratory(QDate(2024, 5, 2), 5.2, 1.1);
    LaboratoryEditor editor(db(), kHungarian);
    editor.load(patient);
    ASSERT_NE(editor.shownRow(), nullptr);
    EXPECT_EQ(editor.shownRow()->key(), old);
    EXPECT_TRUE(editor.canDelete());

    // startEntry leaves no row shown, which is why nothing can be deleted while entering.
    editor.startEntry();
    EXPECT_EQ(editor.shownRow(), nullptr);
    EXPECT_FALSE(editor.canDelete());
    LaboratoryEntry entry = typed(QStringLiteral("6,1"), QStringLiteral("1.4"));
    entry.units[0] = QStringLiteral("mg/dl");
    // Index 4 is the item stored in Fibrinogen, as the check on that column below shows.
    entry.values[4] = QStringLiteral("3,5");
    // A true result means the entry was stored: entering is over, the row count goes from 1 to 2,
    // and the new row becomes the shown one.
    ASSERT_TRUE(editor.leaveEntry(entry, kToday));

    EXPECT_FALSE(editor.entering());
    ASSERT_EQ(editor.rowCount(), 2);
    const Row& made = *editor.shownRow();
    EXPECT_NE(made.key(), old);
    EXPECT_EQ(made.integer(u"BetegAz"), patient);
    EXPECT_EQ(made.dayCount(u"Labor_datum"), toDayCount(kToday)); // no time of day
    EXPECT_DOUBLE_EQ(made.real(u"Koleszterin"), 6.1);
    EXPECT_EQ(made.text(u"Koleszterin_mertegys"), QStringLiteral("mg/dl"));
    EXPECT_DOUBLE_EQ(made.real(u"HDL_koleszterin"), 1.4);
    EXPECT_DOUBLE_EQ(made.real(u"Fibrinogen"), 3.5);
    EXPECT_DOUBLE_EQ(made.real(u"Hugysav"), 0); // left empty
    // The old row is read from the database rather than from the editor, to show its value and
    // date were kept.
    const Row before = *db().locateKey(u"Labor", old);
    EXPECT_DOUBLE_EQ(before.real(u"Koleszterin"), 5.2);
    EXPECT_EQ(before.dayCount(u"Labor_datum"), toDayCount(QDate(2024, 5, 2)));
}

TEST_P(LaboratoryEditorTest, AValueThatIsNoNumberKeepsTheEntryAndStoresNothing) {
    laboratory(QDate(2024, 5, 2), 5.2, 1.1);
    LaboratoryEditor editor(db(), kHungarian);
    editor.load(patient);
    editor.startEntry();
    // A malformed number such as "1..4" or "x" makes both leaveEntry and previous return false and
    // stay in entering, and nothing is stored, so totals() still holds only 5.2.
    EXPECT_FALSE(editor.leaveEntry(typed(QStringLiteral("6,1"), QStringLiteral("1..4")), kToday));
    EXPECT_TRUE(editor.entering());
    EXPECT_FALSE(editor.previous(typed(QStringLiteral("x"), QString()), kToday));
    EXPECT_TRUE(editor.entering());
    EXPECT_EQ(totals(), std::vector<double>{5.2});
    // Corrected, it goes in.
    EXPECT_TRUE(editor.leaveEntry(typed(QStringLiteral("6,1"), QStringLiteral("1,4")), kToday));
    EXPECT_EQ(totals(), (std::vector<double>{5.2, 6.1}));
}

TEST_P(LaboratoryEditorTest, AnEntryWithNothingTypedIsDroppedNotStored) {
    laboratory(QDate(2024, 5, 2), 5.2, 1.1);
    LaboratoryEditor editor(db(), kHungarian);
    editor.load(patient);
    editor.startEntry();
    // An empty cholesterol with an HDL of "0" counts as nothing typed: leaveEntry returns true
    // without storing, and the row the entry was started over is shown again.
    EXPECT_TRUE(editor.leaveEntry(typed(QString(), QStringLiteral("0")), kToday));
    EXPECT_FALSE(editor.entering());
    EXPECT_EQ(totals(), std::vector<double>{5.2});
    EXPECT_DOUBLE_EQ(editor.shownRow()->real(u"Koleszterin"), 5.2);
    // Previous from an empty entry shows the newest result it was started over.
    editor.startEntry();
    EXPECT_TRUE(editor.previous(typed(QString(), QString()), kToday));
    EXPECT_DOUBLE_EQ(editor.shownRow()->real(u"Koleszterin"), 5.2);
}

TEST_P(LaboratoryEditorTest, BrowsingAndDeletingThroughThreeResults) {
    const QDate days[] = {QDate(2023, 1, 5), QDate(2024, 1, 5), QDate(2025, 1, 5)};
    laboratory(days[0], 4.0, 1.0);
    laboratory(days[1], 5.0, 1.0);
    laboratory(days[2], 6.0, 1.0);
    // A row of a second patient on the same day must neither be browsed nor deleted here; the
    // final count of 1 is that row.
    laboratory(days[2], 9.9, 1.0, QStringLiteral("mmol/l"), QStringLiteral("mmol/l"),
               addPatient(QStringLiteral("Nagy"), QStringLiteral("Ödön"), QDate(1950, 1, 1)));
    LaboratoryEditor editor(db(), kHungarian);
    editor.load(patient);
    // Position, the two browse flags and the shown cholesterol, with -1.0 standing for no shown
    // row.
    const auto state = [&editor] {
        return std::tuple{editor.position(), editor.canGoPrevious(), editor.canGoNext(),
                          editor.shownRow() ? editor.shownRow()->real(u"Koleszterin") : -1.0};
    };
    const LaboratoryEntry none = typed(QString(), QString());
    // load shows the newest of the three rows, at position 2, with only Previous possible.
    EXPECT_EQ(state(), std::tuple(2, true, false, 6.0));
    EXPECT_TRUE(editor.previous(none, kToday));
    EXPECT_EQ(state(), std::tuple(1, true, true, 5.0));
    EXPECT_TRUE(editor.previous(none, kToday));
    EXPECT_EQ(state(), std::tuple(0, false, true, 4.0));
    EXPECT_TRUE(editor.next(none, kToday));
    EXPECT_EQ(state(), std::tuple(1, true, true, 5.0));

    // Previous from an entry stores it and shows the result before it.
    editor.startEntry();
    EXPECT_TRUE(editor.canGoPrevious());
    EXPECT_FALSE(editor.canGoNext());
    // While entering, canGoNext is false; previous stores 7 as a fourth row and shows the row
    // before it, 6.0 at position 2 of 4.
    EXPECT_TRUE(editor.previous(typed(QStringLiteral("7"), QStringLiteral("1")), kToday));
    EXPECT_EQ(state(), std::tuple(2, true, true, 6.0));
    EXPECT_TRUE(editor.next(none, kToday));
    EXPECT_EQ(state(), std::tuple(3, true, false, 7.0));

    // Deleting shows the result after the deleted one, or the new last one.
    EXPECT_TRUE(editor.previous(none, kToday));
    editor.deleteShown();
    EXPECT_EQ(state(), std::tuple(2, true, false, 7.0));
    // From position 2 the first delete removed 6.0 and showed the row after it, 7.0; deleting that
    // last row shows the new last one, 5.0 at position 1.
    editor.deleteShown();
    EXPECT_EQ(state(), std::tuple(1, true, false, 5.0));
    editor.deleteShown();
    editor.deleteShown();
    // With all three of the patient's rows gone, the position is -1 and nothing is shown.
    EXPECT_EQ(state(), std::tuple(-1, false, false, -1.0));
    EXPECT_FALSE(editor.canDelete());
    EXPECT_EQ(db().count(u"Labor"), 1); // the other patient's
}

// Instantiates each TEST_P above on both storage engines.
DIURNA_ON_BOTH_BACKENDS(LaboratoryEditorTest);

} // namespace
} // namespace diurna::test
