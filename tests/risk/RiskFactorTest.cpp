// The risk-factor row of a patient and the rules of the profile, on both engines.

#include "RiskStoreTest.h"
#include "risk/RiskFactorRecords.h"
#include "risk/RiskProfileRules.h"

#include <barrier>
#include <thread>

namespace diurna::test {
namespace {

using RiskFactorTest = RiskStoreTest;

// Checks riskFactorRowOf, which finds or makes a patient's betegadatok row, and the profile rules
// setDiseasePresent and setDiabetesPresent, on each backend. The first test reopens the database
// to prove the made row was stored with a non-null default in every column but its key; the second
// races two connections through a barrier so both ask for the same new patient together; the last
// two change flags on a Row, post it and read it back.
TEST_P(RiskFactorTest, APatientWithoutARowGetsOneWithTheDefaultsOnce) {
    const Row made = riskFactorRowOf(db(), patient);
    EXPECT_EQ(db().count(u"betegadatok"), 1);
    reopen();
    const Row stored = *db().locate(u"betegadatok", {{QStringLiteral("BetegAzon"), patient}});
    EXPECT_EQ(stored.key(), made.key());
    // Every column but the key JellemzoAzon must be non-null: yes/no columns false, text columns
    // empty, BetegAzon the patient, every other column 0.
    for (const ColumnDef& column : stored.table()->columns) {
        const QString name = column.qName();
        SCOPED_TRACE(name.toStdString());
        if (name == QLatin1String("JellemzoAzon"))
            continue;
        EXPECT_FALSE(stored.isNull(name));
        if (name == QLatin1String("BetegAzon"))
            EXPECT_EQ(stored.integer(name), patient);
        else if (column.type == ColumnType::YesNo)
            EXPECT_FALSE(stored.flag(name));
        else if (column.type == ColumnType::Text)
            EXPECT_EQ(stored.text(name), QString());
        else
            EXPECT_EQ(stored.integer(name), 0);
    }
    // The second opening finds it.
    EXPECT_EQ(riskFactorRowOf(db(), patient).key(), made.key());
    EXPECT_EQ(db().count(u"betegadatok"), 1);
}

// Two workstations opening the risk factors of the same new patients at the same moment: each
// patient still has one row, and both see it.
TEST_P(RiskFactorTest, TwoConnectionsAtOnceMakeOneRowPerPatient) {
    std::vector<int> patients;
    for (int i = 0; i < 48; ++i)
        patients.push_back(addPatient(QStringLiteral("Nagy%1").arg(i), QStringLiteral("Ilona"),
                                      QDate(1970, 1, 1)));
    // Both start each patient together.
    std::barrier together(2);
    auto run = [&](std::vector<int>* keys) {
        // Each thread opens its own connection; when that fails it still meets the barrier every
        // round so the other thread is never left waiting, and its shorter key list fails the
        // comparison below.
        std::unique_ptr<TDMVesp> connection = openModule();
        for (const int betegAz : patients) {
            // Arriving together before each patient makes both threads call riskFactorRowOf for
            // the same patient at about the same moment.
            together.arrive_and_wait();
            if (connection)
                keys->push_back(riskFactorRowOf(*connection, betegAz).key());
        }
    };
    std::vector<int> first, second;
    std::thread a(run, &first);
    std::thread b(run, &second);
    a.join();
    b.join();
    // Both lists hold, in patient order, the key each connection got, so equal lists mean both saw
    // the same row.
    EXPECT_EQ(first, second);
    for (const int betegAz : patients)
        EXPECT_EQ(db().count(u"betegadatok", {{QStringLiteral("BetegAzon"), betegAz}}), 1);
}

TEST_P(RiskFactorTest, AnAbsentDiseaseLosesItsKindsAndItsOtherText) {
    Row profile = riskFactorRowOf(db(), patient);
    // Every disease group starts present with all its kinds and its other text filled, so clearing
    // one can be shown to leave the rest.
    for (const DiseaseGroup& group : diseaseGroups()) {
        setDiseasePresent(profile, group, true);
        for (const QString& kind : group.kindColumns)
            profile.setFlag(kind, true);
        profile.setText(group.other(), QStringLiteral("valami"));
    }
    db().post(profile);

    const DiseaseGroup& cardiac = diseaseGroups()[0];
    // Only the cardiac group is made absent; posting must then store it with its kinds cleared and
    // its other text empty.
    setDiseasePresent(profile, cardiac, false);
    db().post(profile);
    const Row stored = *db().locateKey(u"betegadatok", profile.key());
    EXPECT_FALSE(stored.flag(cardiac.present()));
    for (const QString& kind : cardiac.kindColumns)
        EXPECT_FALSE(stored.flag(kind)) << kind.toStdString();
    EXPECT_EQ(stored.text(cardiac.other()), QString());
    // The other two diseases keep theirs.
    for (const DiseaseGroup* group : {&diseaseGroups()[1], &diseaseGroups()[2]}) {
        EXPECT_TRUE(stored.flag(group->present()));
        for (const QString& kind : group->kindColumns)
            EXPECT_TRUE(stored.flag(kind)) << kind.toStdString();
        EXPECT_EQ(stored.text(group->other()), QStringLiteral("valami"));
    }
}

TEST_P(RiskFactorTest, DiabetesPresentStartsAsTypeOneAndAbsentHasNoType) {
    Row profile = riskFactorRowOf(db(), patient);
    // Diabetes is set to 1 first so the check below shows setDiabetesPresent(true) resets the type
    // to 0, type one.
    profile.setInteger(u"Diabetes", 1);
    setDiabetesPresent(profile, true);
    EXPECT_TRUE(profile.flag(u"Diabetes_volt"));
    EXPECT_EQ(profile.integer(u"Diabetes"), 0);
    setDiabetesPresent(profile, false);
    db().post(profile);
    const Row stored = *db().locateKey(u"betegadatok", profile.key());
    EXPECT_FALSE(stored.flag(u"Diabetes_volt"));
    // Absent stores kNoDiabetes in Diabetes, which the window test reads back as -1.
    EXPECT_EQ(stored.integer(u"Diabetes"), kNoDiabetes);
}

DIURNA_ON_BOTH_BACKENDS(RiskFactorTest);

} // namespace
} // namespace diurna::test
