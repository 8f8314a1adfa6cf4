// The CV report's content on both engines: every line it prints, the risk line with the checks
// that give "too few data", and the birth date read in each language's date format.

#include "RiskStoreTest.h"
#include "TestSession.h"
#include "risk/CvRiskEvaluation.h"
#include "risk/RiskFactorRecords.h"
#include "risk/TcvrepForm.h"

namespace diurna::test {
namespace {

const QDate kToday(2025, 8, 20);
const QLocale kEnglish(QLocale::English, QLocale::UnitedKingdom);

class CvReportTest : public RiskStoreTest {
  protected:
    void SetUp() override {
        RiskStoreTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        session = makeSession(home());
    }

    // A patient with everything the risk needs: two readings on the first day, a later one,
    // and a laboratory result.
    void complete() {
        reading(QDate(2025, 3, 1), 141);
        reading(QDate(2025, 3, 1), 138, 10);
        reading(QDate(2025, 4, 1), 190);
        laboratory(QDate(2025, 2, 1), 5.5, 1.3);
    }
    CvReportContent page(const CvReportHeader& header) {
        TcvrepForm report(*session, db());
        report.SetCvReportHeader(header);
        return report.prepare(kToday, kEnglish);
    }
    CvReportContent page() {
        return page(cvReportHeaderOfSelection(db(), session->texts.message(73)));
    }
    QString message(int n) const { return session->texts.message(n); }

    std::unique_ptr<Session> session;
};

TEST_P(CvReportTest, EveryLineOfACompletePage) {
    complete();
    Row profile = riskFactorRowOf(db(), patient);
    profile.setFlag(u"Hypertinia", true);
    profile.setFlag(u"Cardialis_betegseg_volt", true);
    profile.setFlag(u"Angina", true);
    profile.setText(u"Cardialis_betegseg_egyeb", QStringLiteral("Pitvarfibrilláció"));
    profile.setFlag(u"Diabetes_volt", true);
    profile.setInteger(u"Diabetes", 1);
    profile.setInteger(u"Dohanyzas", 2);
    profile.setInteger(u"Alkohol", 3);
    profile.setInteger(u"Retina_elteres", 2);
    profile.setFlag(u"Athero_plaque", true);
    profile.setFlag(u"BalkamrahypECHO", true);
    db().post(profile);
    Row lab = *db().locate(u"Labor", {{QStringLiteral("BetegAz"), patient}});
    lab.setReal(u"Triglicerid", 1.85);
    lab.setText(u"Triglicerid_mertegys", QStringLiteral("mmol/l"));
    lab.setReal(u"Fibrinogen", 3);
    lab.setReal(u"Kreatinin", 88);
    lab.setText(u"Kreatinin_mertegys", QStringLiteral("µmol/l"));
    db().post(lab);

    const QStringList expected{
        QStringLiteral("Cardiovascular risk factors"),
        QStringLiteral("Name: Kiss Anna"),
        QStringLiteral("Date of birth: 07/03/1961"),
        QStringLiteral("Physician: Szabó Éva"),
        QStringLiteral("Family history:"),
        QStringLiteral("  Early cardiovascular disease (women < 65, men < 55 years): -"),
        QStringLiteral("  Hypertension: Yes"),
        QStringLiteral("  Diabetes: -"),
        QStringLiteral("Patient history:"),
        QStringLiteral("  Cardiac disease:"),
        QStringLiteral("    Myocardial infarction: -"),
        QStringLiteral("    Angina pectoris: Yes"),
        QStringLiteral("    Positive coronarography: -"),
        QStringLiteral("    Revascularisation: -"),
        QStringLiteral("    Congestive heart failure: -"),
        QStringLiteral("    Other: Pitvarfibrilláció"),
        QStringLiteral("  Cerebrovascular disease:"),
        QStringLiteral("    Ischaemic stroke: -"),
        QStringLiteral("    Haemorrhagic stroke: -"),
        QStringLiteral("    TIA: -"),
        QStringLiteral("    Other:"),
        QStringLiteral("  Renal disease:"),
        QStringLiteral("    Diabetic nephropathy: -"),
        QStringLiteral("    Renal impairment: -"),
        QStringLiteral("    Other:"),
        QStringLiteral("  Peripheral vascular disease: -"),
        QStringLiteral("  Diabetes mellitus: Type 2"),
        QStringLiteral("  Smoking: Present"),
        QStringLiteral("  Alcohol: More than 1-2 units a day"),
        QStringLiteral("Target organs:"),
        QStringLiteral("  Atherosclerotic plaque: Yes"),
        QStringLiteral("  Left-ventricular hypertrophy:"),
        QStringLiteral("    ECG: -"),
        QStringLiteral("    Echo: Yes"),
        QStringLiteral("    X-ray: -"),
        QStringLiteral("  Retinal changes: Grade II"),
        QStringLiteral("Laboratory:"),
        QStringLiteral("  Cholesterol: 5.5 mmol/l"),
        QStringLiteral("  HDL cholesterol: 1.3 mmol/l"),
        QStringLiteral("  Triglyceride: 1.85 mmol/l"),
        QStringLiteral("  Fasting glucose: -"),
        QStringLiteral("  Fibrinogen: 3 g/l"),
        QStringLiteral("  Creatinine: 88 µmol/l"),
        QStringLiteral("  Urinary albumin: -"),
        QStringLiteral("  Microalbuminuria: -"),
        QStringLiteral("  Uric acid: -"),
        QStringLiteral("  Last laboratory date: 01/02/2025"),
        QStringLiteral("Cardiovascular risk:"),
        QStringLiteral("  10-year cardiovascular risk: 42 %"),
    };
    const CvReportContent content = page();
    const QStringList lines = content.text();
    ASSERT_EQ(lines.size(), expected.size());
    for (int i = 0; i < lines.size(); ++i)
        EXPECT_EQ(lines[i], expected[i]);
    // A woman of 64 (born 7 March 1961, on 20 August 2025), 140 mmHg (279 / 2 to even), who
    // smokes, with diabetes: the equation's own value.
    ASSERT_TRUE(content.estimate.risk);
    EXPECT_NEAR(*content.estimate.risk, 42.22910012219116, 1e-9);
}

TEST_P(CvReportTest, MissingDataGiveTheMessageAndAWholePage) {
    const QStringList whole = [this] {
        complete();
        QStringList lines = page().text();
        db().removeWhere(u"rendintvernyomas", {});
        db().removeWhere(u"Labor", {});
        return lines;
    }();
    ASSERT_EQ(whole.last(), QStringLiteral("  10-year cardiovascular risk: 15 %"));

    const struct {
        const char* what;
        MissingRiskData missing;
        std::function<void()> arrange;
    } cases[] = {
        {"no office reading", MissingRiskData::OfficeReading,
         [this] { laboratory(QDate(2025, 2, 1), 5.5, 1.3); }},
        {"no laboratory result", MissingRiskData::Laboratory,
         [this] { reading(QDate(2025, 3, 1), 140); }},
        {"zero cholesterol", MissingRiskData::Cholesterol,
         [this] {
             complete();
             laboratory(QDate(2025, 5, 1), 0, 1.3);
         }},
        {"zero HDL", MissingRiskData::HdlCholesterol,
         [this] {
             complete();
             laboratory(QDate(2025, 5, 1), 5.5, 0);
         }},
        {"no birth date", MissingRiskData::BirthDate,
         [this] {
             complete();
             Row kiss = *db().locateKey(u"Beteg", patient);
             kiss.setDayCount(u"Szuldat", 1.0); // what the patient window stores for none
             db().post(kiss);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        db().removeWhere(u"rendintvernyomas", {});
        db().removeWhere(u"Labor", {});
        Row kiss = *db().locateKey(u"Beteg", patient);
        kiss.setDayCount(u"Szuldat", toDayCount(QDate(1961, 3, 7)));
        db().post(kiss);
        c.arrange();
        const CvReportContent content = page();
        EXPECT_EQ(content.estimate.missing, c.missing);
        const QStringList lines = content.text();
        EXPECT_EQ(lines.size(), whole.size());
        EXPECT_EQ(lines.last(), QStringLiteral("  ") + message(69));
        for (int i = 0; i < 4 && i < lines.size(); ++i) // the title and the header
            EXPECT_EQ(lines[i].section(QLatin1Char(':'), 0, 0),
                      whole[i].section(QLatin1Char(':'), 0, 0));
    }
}

TEST_P(CvReportTest, ZeroOrEmptyLaboratoryValuesAndTheZeroDatePrintADash) {
    post("Labor", {{QStringLiteral("BetegAz"), patient},
                   {QStringLiteral("Labor_datum"), 0.0},
                   {QStringLiteral("Koleszterin"), 0.0},
                   {QStringLiteral("Koleszterin_mertegys"), QStringLiteral("mmol/l")}});
    const QStringList lines = page().text();
    EXPECT_TRUE(lines.contains(QStringLiteral("  Cholesterol: - mmol/l")));
    EXPECT_TRUE(lines.contains(QStringLiteral("  HDL cholesterol: -")));
    EXPECT_TRUE(lines.contains(QStringLiteral("  Fibrinogen: - g/l")));
    EXPECT_TRUE(lines.contains(QStringLiteral("  Last laboratory date: -")));
}

TEST_P(CvReportTest, MilligramsAreComparedInMillimoles) {
    complete();
    laboratory(QDate(2025, 5, 1), 200, 1.3, QStringLiteral("mg/dl"), QStringLiteral("mmol/l"));
    const GatheredRiskInputs gathered = gatherCvRiskInputs(
        db(), patient, QDate(1961, 3, 7), storedOrNewRiskFactorRow(db(), patient), kToday);
    ASSERT_TRUE(gathered.complete());
    EXPECT_NEAR(gathered.inputs.totalCholesterol, 5.17, 0.005);
    EXPECT_DOUBLE_EQ(gathered.inputs.hdlCholesterol, 1.3);
}

TEST_P(CvReportTest, TheSystolicValueComesFromTheDayOfTheFirstReading) {
    laboratory(QDate(2025, 2, 1), 5.5, 1.3);
    reading(QDate(2025, 3, 1), 141);
    reading(QDate(2025, 4, 1), 190);     // a later day
    reading(QDate(2025, 2, 15), 100);    // an earlier day, stored later
    reading(QDate(2025, 3, 1), 138, 18); // the first one's day, stored last
    const Row profile = storedOrNewRiskFactorRow(db(), patient);
    // The first reading in key order is the 141 of 1 March: that day's mean 279 / 2, to even.
    EXPECT_EQ(gatherCvRiskInputs(db(), patient, QDate(1961, 3, 7), profile, kToday).inputs.systolic,
              140);
    reading(QDate(2025, 3, 1), 144, 19); // 423 / 3 = 141
    EXPECT_EQ(gatherCvRiskInputs(db(), patient, QDate(1961, 3, 7), profile, kToday).inputs.systolic,
              141);
}

TEST_P(CvReportTest, ADiabetesTypeWithoutDiabetesPrintsTheTypeButCountsNone) {
    complete();
    Row profile = riskFactorRowOf(db(), patient); // Diabetes 0, Diabetes_volt false
    const CvReportContent content = page();
    EXPECT_TRUE(content.text().contains(QStringLiteral("  Diabetes mellitus: ") + message(111)));
    EXPECT_EQ(gatherCvRiskInputs(db(), patient, QDate(1961, 3, 7), profile, kToday).inputs.diabetes,
              0);
    profile.setInteger(u"Diabetes", -1);
    db().post(profile);
    EXPECT_TRUE(page().text().contains(QStringLiteral("  Diabetes mellitus: -")));
}

TEST_P(CvReportTest, ARealBirthDateInEachLanguage) {
    complete();
    const struct {
        const char* language;
        const char* birthText;
    } languages[] = {
        {"Eng.msg", "07/03/1961"}, {"Hun.msg", "1961.03.07"}, {"Cze.msg", "07.03.1961"}};
    const CvRiskEstimate english = page().estimate;
    ASSERT_TRUE(english.risk);
    for (const auto& l : languages) {
        SCOPED_TRACE(l.language);
        session = makeSession(home(), QString::fromLatin1(l.language));
        const CvReportHeader header = cvReportHeaderOfSelection(db(), message(73));
        EXPECT_EQ(header.birthDateText, QString::fromLatin1(l.birthText));
        const CvReportContent content = page(header);
        ASSERT_TRUE(content.estimate.risk);
        EXPECT_DOUBLE_EQ(*content.estimate.risk, *english.risk);
        EXPECT_EQ(content.text().last(), QStringLiteral("  ") + message(71) + QStringLiteral(": ") +
                                             FormatRisk(*english.risk, kEnglish));
    }
}

TEST_P(CvReportTest, TheBirthDateFromItsTextOrFromTheStoredDate) {
    complete();
    const QString pattern = QStringLiteral("dd/MM/yyyy");
    const auto read = [&](int source, const char* text) {
        return cvReportBirthDate(
            db(), patient, {QString(), QString(), source, QString::fromLatin1(text)}, pattern);
    };
    EXPECT_EQ(read(CvReportHeader::BirthDateText, "01/02/1950"), QDate(1950, 2, 1));
    EXPECT_EQ(read(CvReportHeader::BirthDateText, ""), std::nullopt);
    EXPECT_EQ(read(CvReportHeader::BirthDateText, "1950.02.01"), std::nullopt);
    EXPECT_EQ(read(CvReportHeader::BirthDateText, "31/02/1950"), std::nullopt);
    EXPECT_EQ(read(CvReportHeader::StoredBirthDate, "whatever"), QDate(1961, 3, 7));
    for (double none : {0.0, 1.0}) {
        Row kiss = *db().locateKey(u"Beteg", patient);
        kiss.setDayCount(u"Szuldat", none);
        db().post(kiss);
        EXPECT_EQ(read(CvReportHeader::StoredBirthDate, ""), std::nullopt) << none;
    }
}

DIURNA_ON_BOTH_BACKENDS(CvReportTest);

} // namespace
} // namespace diurna::test
