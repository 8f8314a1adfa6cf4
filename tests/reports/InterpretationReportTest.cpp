#include "reports/InterpretationReport.h"

#include "PdfProbe.h"
#include "ReportTestSupport.h"
#include "TestHome.h"
#include "TestSession.h"
#include "analysis/InterpretationFields.h"
#include "reports/PdfExport.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace diurna {
namespace {

using test::PdfProbe;
using test::whereIs;

const QDateTime kPrinted(QDate(2025, 10, 26), QTime(2, 30), Qt::UTC);
const ReportSubject kSubject{QStringLiteral("Dr. Szabó Anna"), QStringLiteral("Kovács Ödön"),
                             QStringLiteral("29/02/1948")};

// A recording that has no asleep readings: the asleep indices have no data.
Interpretation awakeOnly() {
    Interpretation r;
    r.examination = 12;
    r.quality = {40, 30, 30, 0, 75.0, false, {QualityReason::NoAsleepReadings}};
    r.hoursAwake = 16.0;
    r.twentyFourHours = {131.25, 80.125, 71.0, 51.125};
    r.awake = r.twentyFourHours;
    r.hypertension.twentyFourHours = true;
    r.hypertension.awake = false;
    r.sdTwentyFourHours = {10.5, 7.2};
    r.aasi = 0.4123;
    return r;
}

ComparisonRow row(int vizsAz, QDate date, std::optional<double> sys, std::optional<double> dia) {
    ComparisonRow r;
    r.vizsAz = vizsAz;
    r.start = QDate(1899, 12, 30).daysTo(date) + 0.375;
    r.quality.sufficient = sys.has_value();
    r.twentyFourHours = {sys, dia, 70.0, {}};
    r.awake = {sys ? std::optional(*sys + 5) : std::nullopt, dia, {}, {}};
    r.asleep = {sys ? std::optional(*sys - 15) : std::nullopt, dia, {}, {}};
    if (sys) {
        r.dippingRatio = {0.9, 0.85};
        r.dippingClass = DippingClass::Dipper;
        r.guidelineClass = AmbulatoryClass::Hypertension;
    }
    return r;
}

TEST(InterpretationReport, EveryLineStandsBesideItsCaptionAndMissingIndicesShowADash) {
    test::TestHome home;
    const auto session = test::makeSession(home);
    const ReportDocument document =
        interpretationReportDocument(*session, awakeOnly(), kSubject, kPrinted);
    ASSERT_EQ(document.pageCount(), 1);
    const ReportPage page = document.page(0);
    const QStringList texts = test::pageTexts(page, 1);
    // The six groups in order, under the report's title.
    qsizetype from = texts.indexOf(QStringLiteral("Guideline interpretation"));
    ASSERT_GE(from, 0);
    for (const char* group :
         {"Recording", "Means", "Hypertension by ESH 2023", "Dipping and morning surge",
          "Variability and stiffness", "Office against ambulatory"}) {
        const qsizetype at = texts.indexOf(QString::fromUtf8(group), from);
        EXPECT_GT(at, from) << group;
        from = std::max(from, at);
    }
    EXPECT_TRUE(texts.contains(QStringLiteral("0.41")));
    EXPECT_TRUE(texts.contains(QStringLiteral("10.5/7.2 mmHg")));
    // A value prints on its caption's line, right of every caption.
    const QRectF caption = whereIs(page, QStringLiteral("Arterial stiffness index (AASI)"));
    const QRectF value = whereIs(page, QStringLiteral("0.41"));
    EXPECT_NEAR(caption.top(), value.top(), 1e-6);
    EXPECT_GT(value.left(),
              whereIs(page, QStringLiteral("24 hours, weighted by the hours")).right());
    // The asleep mean cannot be computed: a dash on its line.
    const QRectF asleep = whereIs(page, QStringLiteral("Asleep"));
    bool dashOnLine = false;
    for (const TextItem& item : test::textItems(page))
        dashOnLine |= item.text == kNoValue && std::abs(item.rect.top() - asleep.top()) < 1e-6;
    EXPECT_TRUE(dashOnLine);
    QTemporaryDir dir;
    const QString path = test::keptPicturePath(dir.path(), QStringLiteral("interpretation.pdf"));
    ASSERT_TRUE(exportPdf(document, path));
    EXPECT_EQ(PdfProbe::pageCount(path), 1);
    // The reason why stands in the quality line.
    EXPECT_TRUE(texts.join(QLatin1Char(' '))
                    .simplified()
                    .contains(QStringLiteral("No valid asleep readings")));
}

TEST(InterpretationReport, SpeaksTheSessionsLanguage) {
    test::TestHome home;
    const auto session = test::makeSession(home, QStringLiteral("Hun.msg"));
    const QStringList texts = test::pageTexts(
        interpretationReportDocument(*session, awakeOnly(), kSubject, kPrinted).page(0), 1);
    EXPECT_TRUE(texts.contains(QStringLiteral("Átlagok")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Értékelés az irányelv szerint")));
}

TEST(ComparisonReport, OneLandscapePageWithALinePerExaminationAndItsPdf) {
    test::TestHome home;
    const auto session = test::makeSession(home);
    const std::vector<ComparisonRow> rows{row(1, QDate(2024, 3, 31), 138.5, 86.2),
                                          row(2, QDate(2024, 10, 27), std::nullopt, std::nullopt),
                                          row(3, QDate(2025, 8, 20), 131.0, 80.0)};
    const ReportDocument document = comparisonReportDocument(*session, rows, kSubject, kPrinted);
    ASSERT_EQ(document.pageCount(), 1);
    const ReportPage page = document.page(0);
    EXPECT_EQ(page.orientation, QPageLayout::Landscape);
    const QStringList texts = test::pageTexts(page, 1);
    for (const char* expected :
         {"Examinations side by side", "Class by ESH 2023", "31/03/2024", "27/10/2024",
          "20/08/2025", "138.5/86.2", "0.90/0.85", "Insufficient", "Ambulatory hypertension"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(expected))) << expected;
    // Lines follow the examinations' order, and the empty one keeps its dashes.
    EXPECT_LT(whereIs(page, "31/03/2024").top(), whereIs(page, "27/10/2024").top());
    EXPECT_LT(whereIs(page, "27/10/2024").top(), whereIs(page, "20/08/2025").top());
    EXPECT_GE(texts.count(kNoValue), 5);

    QTemporaryDir dir;
    const QString path = test::keptPicturePath(dir.path(), QStringLiteral("side-by-side.pdf"));
    ASSERT_TRUE(exportPdf(document, path));
    EXPECT_EQ(PdfProbe::pageCount(path), 1);
    EXPECT_TRUE(PdfProbe::text(path, 1).contains(QStringLiteral("27/10/2024")));
}

} // namespace
} // namespace diurna
