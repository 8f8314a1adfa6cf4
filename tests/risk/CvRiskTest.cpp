// The risk evaluation on its own: the age rule, the cholesterol units, the 1991 equation and the
// display of a risk, and the laboratory values as the panel shows and reads them.

#include "risk/CvRisk.h"

#include "risk/LaboratoryItems.h"

#include <gtest/gtest.h>

namespace diurna {
namespace {

TEST(RiskAgeTest, TheDifferenceReadAsADateCountsFromAugustOn) {
    const struct {
        qint64 days;
        int age;
    } cases[] = {
        {0, 0},       {213, 0},      {214, 1},    // 31 July and 1 August 1900
        {365, 1},     {14609, 40},   {14610, 40}, // 30 and 31 December 1939
        {14457, 39},  {14458, 40},                // 31 July and 1 August 1939
        {-1, 0},      {-800, 0},                  // a birth date after today
        {93000, 255}, {200000, 255},              // 254.6 years and far beyond
    };
    for (const auto& c : cases)
        EXPECT_EQ(RiskAge(c.days), c.age) << c.days << " days";
}

TEST(RiskAgeTest, FromTwoDates) {
    EXPECT_EQ(RiskAge(QDate(1985, 1, 1), QDate(2025, 1, 1)), 40);
    // 39 years and 6 months: still 39 …
    EXPECT_EQ(RiskAge(QDate(1985, 7, 1), QDate(2025, 1, 1)), 39);
    // … 39 years and 7 months: 40.
    EXPECT_EQ(RiskAge(QDate(1985, 6, 1), QDate(2025, 1, 1)), 40);
    // A leap day and the day after a daylight-saving change are days like the others.
    EXPECT_EQ(RiskAge(QDate(1960, 2, 29), QDate(2025, 3, 31)), 65);
}

TEST(NormaliseCholesterolTest, OnlyMilligramsPerDecilitreAreConverted) {
    EXPECT_DOUBLE_EQ(NormaliseCholesterol(200, QStringLiteral("mg/dl")), 200 / 38.7);
    EXPECT_DOUBLE_EQ(NormaliseCholesterol(5.5, QStringLiteral("mmol/l")), 5.5);
    EXPECT_DOUBLE_EQ(NormaliseCholesterol(5.5, QString()), 5.5);
    // The unit text must be exactly the one the panel stores.
    EXPECT_DOUBLE_EQ(NormaliseCholesterol(200, QStringLiteral("mg/dL")), 200);
}

TEST(ComputeCvRiskTest, TheEquationOfTheFraminghamStudy) {
    // Reference values worked out step by step (m, s, risk) in double precision elsewhere.
    const struct {
        CvRiskInputs in;
        double risk;
    } cases[] = {
        {{1, 60, 140, 5.5, 1.3, 0, 0, 1}, 22.5303493467504},
        {{0, 55, 160, 6.2, 0.9, 1, 1, 0}, 51.90158205121347},
        {{1, 48, 128, 5.0, 1.6, 0, 1, 0}, 9.742760797252004},
        {{0, 45, 120, 4.0, 1.6, 0, 0, 0}, 2.7919242039885273},
    };
    for (const auto& c : cases) {
        const std::optional<double> risk = ComputeCvRisk(c.in);
        ASSERT_TRUE(risk);
        EXPECT_NEAR(*risk, c.risk, 1e-9) << c.in.age << " years";
    }
}

TEST(ComputeCvRiskTest, TheSameValuesInMilligramsGiveTheSameRisk) {
    CvRiskInputs mmol{1, 60, 140, 5.5, 1.3, 0, 0, 1};
    CvRiskInputs mg = mmol;
    mg.totalCholesterol = NormaliseCholesterol(5.5 * 38.7, QStringLiteral("mg/dl"));
    mg.hdlCholesterol = NormaliseCholesterol(1.3 * 38.7, QStringLiteral("mg/dl"));
    EXPECT_NEAR(*ComputeCvRisk(mg), *ComputeCvRisk(mmol), 1e-9);
}

TEST(ComputeCvRiskTest, InputsWithoutALogarithmGiveNoRisk) {
    const CvRiskInputs good{1, 60, 140, 5.5, 1.3, 0, 0, 1};
    for (auto spoil : std::initializer_list<void (*)(CvRiskInputs&)>{
             [](CvRiskInputs& in) { in.age = 0; },
             [](CvRiskInputs& in) { in.systolic = 0; },
             [](CvRiskInputs& in) { in.totalCholesterol = 0; },
             [](CvRiskInputs& in) { in.hdlCholesterol = -1; },
         }) {
        CvRiskInputs in = good;
        spoil(in);
        EXPECT_FALSE(ComputeCvRisk(in));
    }
}

TEST(FormatRiskTest, TwoSignificantDigitsWithoutDecimals) {
    const QLocale english(QLocale::English, QLocale::UnitedKingdom);
    const struct {
        double risk;
        const char* text;
    } cases[] = {
        {7.56, "8 %"},     {12.4, "12 %"},      {99.7, "100 %"}, {7.45, "8 %"}, // 7.45 → 7.5 → 8
        {7.44, "7 %"},     {0.4, "0 %"},        {0.56, "1 %"},   {0, "0 %"},
        {22.5303, "23 %"}, {1234.0, "1,200 %"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatRisk(c.risk, english), QString::fromUtf8(c.text)) << c.risk;
    // The desktop's own thousands separator.
    EXPECT_EQ(FormatRisk(1234.0, QLocale(QLocale::Hungarian, QLocale::Hungary)),
              QStringLiteral("1\u00a0200 %"));
}

TEST(LaboratoryValueTest, ShownWithUpToThreeDecimals) {
    const QLocale english(QLocale::English, QLocale::UnitedKingdom);
    const QLocale hungarian(QLocale::Hungarian, QLocale::Hungary);
    EXPECT_EQ(laboratoryValueText(5.2, english), QStringLiteral("5.2"));
    EXPECT_EQ(laboratoryValueText(5.2, hungarian), QStringLiteral("5,2"));
    EXPECT_EQ(laboratoryValueText(0, english), QStringLiteral("0"));
    EXPECT_EQ(laboratoryValueText(1234.5, english), QStringLiteral("1234.5"));
    EXPECT_EQ(laboratoryValueText(0.12345, english), QStringLiteral("0.123"));
    EXPECT_EQ(laboratoryValueText(200, english), QStringLiteral("200"));
}

TEST(LaboratoryValueTest, ReadWithThePointOrTheDesktopsSeparator) {
    const QLocale hungarian(QLocale::Hungarian, QLocale::Hungary);
    const struct {
        const char* typed;
        std::optional<double> value;
    } cases[] = {
        {"5,2", 5.2},
        {"5.2", 5.2},
        {"", 0.0},
        {"  ", 0.0},
        {"200", 200},
        {",5", 0.5},
        {"5,", 5.0},
        {"abc", std::nullopt},
        {"-1", std::nullopt},
        {"5,2,1", std::nullopt},
        {",", std::nullopt},
        {"1e3", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(readLaboratoryValue(QString::fromUtf8(c.typed), hungarian), c.value) << c.typed;
}

} // namespace
} // namespace diurna
