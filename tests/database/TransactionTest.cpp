/*
 * Checks TransactionScope on both backends. A scope left without commit() leaves no rows behind,
 * and a failing statement throws DatabaseError and undoes the rows posted before it. An inner
 * scope left without commit makes the outer commit() throw and undoes everything. deletePatient
 * removes exactly one patient's dependent rows. addDrug posts one gyogyszer row with the given
 * name.
 */
#include "DatabaseTest.h"
#include "database/DatabaseError.h"

namespace diurna::test {
namespace {

class TransactionTest : public DatabaseTest {
  protected:
    void addDrug(const QString& name) {
        Row drug = db().append(u"gyogyszer");
        drug.setText(u"Gyogysznev", name);
        db().post(drug);
    }
};

TEST_P(TransactionTest, AnExceptionInsideTheScopeLeavesNothingStored) {
    try {
        TransactionScope scope(db());
        addDrug(QStringLiteral("ASPIRIN"));
        addDrug(QStringLiteral("BISOPROLOL"));
        // The scope is destroyed during unwinding without commit(), so both drugs are undone.
        throw std::runtime_error("the second step fails");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(db().count(u"gyogyszer"), 0);

    {
        TransactionScope scope(db());
        addDrug(QStringLiteral("ASPIRIN"));
        // Only after commit() does the row outlive the scope.
        scope.commit();
    }
    EXPECT_EQ(db().count(u"gyogyszer"), 1);
}

TEST_P(TransactionTest, AFailedStatementRollsBackTheRowsBeforeIt) {
    // The unknown column makes execute() throw DatabaseError, so commit() is skipped and the
    // earlier ASPIRIN row goes with it.
    EXPECT_THROW(
        {
            TransactionScope scope(db());
            addDrug(QStringLiteral("ASPIRIN"));
            db().execute(QStringLiteral("INSERT INTO gyogyszer (NoSuchColumn) VALUES (1)"));
            scope.commit();
        },
        DatabaseError);
    EXPECT_EQ(db().count(u"gyogyszer"), 0);
    // A plain post right after succeeds, so the failed transaction left no broken state behind.
    addDrug(QStringLiteral("AFTERWARDS"));
    EXPECT_EQ(db().count(u"gyogyszer"), 1);
}

TEST_P(TransactionTest, AnInnerStepThatGaveUpUndoesTheWholeAction) {
    TransactionScope outer(db());
    addDrug(QStringLiteral("ASPIRIN"));
    {
        TransactionScope inner(db());
        addDrug(QStringLiteral("BISOPROLOL"));
        // Left without commit.
    }
    // commit() throws because the inner scope gave up, and both drugs are rolled back.
    EXPECT_THROW(outer.commit(), DatabaseError);
    EXPECT_EQ(db().count(u"gyogyszer"), 0);
}

TEST_P(TransactionTest, DeletingAPatientTakesEverythingOfTheirsAndNothingElse) {
    // Posts one row with the given integer columns and returns its new key, so later rows can
    // refer to it.
    auto addRow = [&](const char* table,
                      std::initializer_list<std::pair<const char*, int>> values) {
        Row row = db().append(QString::fromLatin1(table));
        for (const auto& [column, value] : values)
            row.setInteger(QString::fromLatin1(column), value);
        db().post(row);
        return row.key();
    };
    std::vector<int> patients;
    for (int i = 0; i < 2; ++i) {
        // Each of the two patients gets one row in every table keyed by the patient, one
        // Vizsgalat, and under it one VizsDay, one Napszak and two MerErtek rows.
        const int patient = addRow("Beteg", {{"VizsOrvAz", 1}});
        patients.push_back(patient);
        addRow("rendintvernyomas", {{"BetegAzon", patient}});
        addRow("Labor", {{"BetegAz", patient}});
        addRow("betegdozis", {{"BetegAz", patient}});
        addRow("betegadatok", {{"BetegAzon", patient}});
        addRow("MerTerv", {{"BetegAz", patient}});
        const int examination = addRow("Vizsgalat", {{"BetegAz", patient}, {"VizsOrvAz", 1}});
        addRow("VizsDay", {{"VizsAz", examination}});
        addRow("Napszak", {{"VizsAz", examination}});
        addRow("MerErtek", {{"VizsAz", examination}});
        addRow("MerErtek", {{"VizsAz", examination}});
    }
    db().deletePatient(patients[0]);
    // After the first patient is deleted, each table holds exactly the second patient's share: 1
    // row everywhere, 2 in MerErtek.
    const std::pair<const char*, int> expectedCounts[] = {
        {"Beteg", 1},       {"rendintvernyomas", 1}, {"Labor", 1},     {"betegdozis", 1},
        {"betegadatok", 1}, {"MerTerv", 1},          {"Vizsgalat", 1}, {"VizsDay", 1},
        {"Napszak", 1},     {"MerErtek", 2}};
    for (const auto& [table, expected] : expectedCounts)
        EXPECT_EQ(db().count(QString::fromLatin1(table)), expected) << table;
    EXPECT_TRUE(db().locateKey(u"Beteg", patients[1]));
}

DIURNA_ON_BOTH_BACKENDS(TransactionTest);

} // namespace
} // namespace diurna::test
