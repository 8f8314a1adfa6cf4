// The reports of an examination rendered to PDF as the viewer's print buttons make them, on
// both database engines: what a reader of the file sees (pages, texts in order, band colours)
// and what the pages are made of.

#include "AnalysisStoreTest.h"
#include "PdfProbe.h"
#include "ReportTestSupport.h"
#include "TestSession.h"
#include "analysis/Conclusion.h"
#include "analysis/EventCode.h"
#include "analysis/InterpretationFields.h"
#include "analysis/InterpretationReader.h"
#include "analysis/PrintQueueStore.h"
#include "analysis/ViewedExamination.h"
#include "database/DayCount.h"
#include "reports/CorrelationReport.h"
#include "reports/CurveReport.h"
#include "reports/FindingsReport.h"
#include "reports/HistogramReport.h"
#include "reports/MeasurementListReport.h"
#include "reports/OpinionText.h"
#include "reports/PdfExport.h"
#include "reports/QueueRemoval.h"
#include "reports/QueueReports.h"
#include "reports/StatisticsReport.h"

#include <QTemporaryDir>
#include <cmath>

namespace diurna::test {
namespace {

const QColor kTeal(0x00, 0x80, 0x80);
const QColor kSilver(0xC0, 0xC0, 0xC0);
const QString kLongComment = QStringLiteral("Climbing the stairs to the fourth floor!!"); // 41
const QString kNotComputed = QStringLiteral("---");

// A day of measurements every half hour from 09:00 to 08:30 (awake 06:00-22:00): systolic 130
// from 10:00 to 13:30, 150 on the other awake ones, 110 asleep. At 11:15 a failed measurement
// (no values), at 12:15 an invalid one far above the threshold, at 12:45 one with a long
// comment.
class ExaminationReports : public AnalysisStoreTest {
  protected:
    void SetUp() override {
        AnalysisStoreTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        session_ = makeSession(home());
        for (int half = 0; half < 48; ++half) {
            const QDateTime time = august(20, 9).addSecs(half * 1800);
            const int hour = time.time().hour();
            const bool asleep = hour >= 22 || hour < 6;
            const bool segment = hour >= 10 && hour < 14;
            RowKind kind;
            if (time == august(20, 12, 30))
                kind.comment = kLongComment;
            build().measurement(time, asleep ? 110 : (segment ? 130 : 150), asleep ? 65 : 80, 70,
                                kind);
        }
        build().eventRow(august(20, 11, 15), EventCode::FailedAutomatic, 31);
        RowKind invalid;
        invalid.valid = false;
        build().measurement(august(20, 12, 15), 190, 120, 90, invalid);
        reopenViewed();
    }

    void reopenViewed() {
        auto opened = ViewedExamination::open(db(), exam, measurementListTexts(*session_));
        ASSERT_TRUE(opened) << qPrintable(opened.error());
        viewed_.emplace(std::move(*opened));
    }

    double at(int day, int hour, int minute = 0) { return toDayCount(august(day, hour, minute)); }

    QString render(ExaminationReport& report, const QString& name) {
        const ReportDocument document = report.prepare();
        const QString path = keptPicturePath(dir_.path(), name + QStringLiteral(".pdf"));
        const Outcome written = exportPdf(document, path, report.title());
        EXPECT_TRUE(written) << qPrintable(written ? QString() : written.error());
        return path;
    }

    // The texts of the page's items from `from` on, up to the next `until`.
    static QStringList textsBetween(const ReportPage& page, const QString& from,
                                    const QString& until = QString()) {
        QStringList texts;
        bool on = false;
        for (const TextItem& item : textItems(page)) {
            if (on && !until.isEmpty() && item.text == until)
                break;
            if (on)
                texts << item.text;
            on = on || item.text == from;
        }
        return texts;
    }

    std::unique_ptr<Session> session_;
    std::optional<ViewedExamination> viewed_;
    QTemporaryDir dir_;
};

TEST_P(ExaminationReports, MeasurementListShowsEveryLineWithItsMarksAndColours) {
    MeasurementListReport report(*session_, *viewed_);
    const QString path = render(report, QStringLiteral("measurement-list"));
    ASSERT_EQ(PdfProbe::pageCount(path), 2);
    const QString text = PdfProbe::text(path);
    const QString layout = PdfProbe::layoutText(path);
    const QStringList words = PdfProbe::words(path, 1);
    ASSERT_FALSE(words.isEmpty());
    EXPECT_EQ(words.first(), QStringLiteral("Measurement"));
    for (const char* legend : {"(A)=Failed", "(M)=Failed", "(*)=Special", "(!)=Noisy"})
        EXPECT_TRUE(words.contains(QLatin1String(legend))) << legend;
    // The failed measurement has no values: "----" in each value column.
    EXPECT_TRUE(layout.contains(QRegularExpression(
        QStringLiteral("\\n\\s*6\\s+11:15\\s+----\\s+----\\s+----\\s+----\\s+----\\s+Error 31"))))
        << qPrintable(layout);
    // A 41-character comment prints as its first 30 characters and "...".
    EXPECT_TRUE(text.contains(kLongComment.left(30) + QStringLiteral("...")));
    EXPECT_FALSE(text.contains(kLongComment.left(31)));
    // Days head their lines, and the lines are numbered on across the days and pages.
    EXPECT_LT(layout.indexOf(QStringLiteral("20/08/2025")),
              layout.indexOf(QStringLiteral("09:00")));
    EXPECT_LT(layout.indexOf(QStringLiteral("23:30")),
              layout.indexOf(QStringLiteral("21/08/2025")));
    EXPECT_LT(layout.indexOf(QStringLiteral("21/08/2025")),
              layout.indexOf(QStringLiteral("00:00")));
    EXPECT_TRUE(layout.contains(QRegularExpression(QStringLiteral("\\n\\s*50\\s+08:30\\s+150"))));

    // The invalid line prints grey although it is far above the threshold; a valid line above
    // the threshold prints its Sys in red.
    const ReportDocument document = report.prepare();
    std::map<QString, QColor> colours;
    for (const ReportPage& page : document.pages())
        for (const TextItem& item : textItems(page))
            colours.emplace(item.text, item.colour);
    EXPECT_EQ(colours.at(QStringLiteral("190")), QColor(0x80, 0x80, 0x80));
    EXPECT_EQ(colours.at(QStringLiteral("150")), QColor(Qt::red));
    EXPECT_EQ(colours.at(QStringLiteral("130")), QColor(Qt::black));

    // What a reader sees of the bands: the date header teal, an asleep line silver, an awake one
    // white, in the exported file.
    const ReportPage& first = document.page(0);
    const QImage image = PdfProbe::page(path, 1, 96);
    ASSERT_FALSE(image.isNull());
    const auto pixel = [&](const QRectF& rect) {
        return image.pixelColor(700, static_cast<int>(std::lround(rect.center().y())));
    };
    EXPECT_EQ(pixel(whereIs(first, QStringLiteral("20/08/2025"))), kTeal);
    EXPECT_EQ(pixel(whereIs(first, QStringLiteral("23:30"))), kSilver);
    EXPECT_EQ(pixel(whereIs(first, QStringLiteral("09:30"))), QColor(Qt::white));
}

TEST_P(ExaminationReports, CurvePagePrintsTheStatisticsOfItsOwnSegmentAndPeriod) {
    appendQueuedPage(db(), CurvePage{exam, at(20, 10), at(20, 14), AnalysisPeriod::Awake, {}});
    appendQueuedPage(db(), CurvePage{exam, at(20, 9), at(21, 9), AnalysisPeriod::All,
                                     CurveOptions{false, true, true, 1}});
    // The viewer shows another segment while printing; printing leaves it there.
    ASSERT_TRUE(viewed_->setFrom(at(20, 15)));
    const IndexRange shown = viewed_->series().range;

    const auto report =
        queueReport(*session_, *viewed_, loadPrintQueues(db()), PrintQueueKind::Curve, false);
    const QString path = render(*report, QStringLiteral("curves"));
    EXPECT_EQ(viewed_->series().range, shown);
    ASSERT_EQ(PdfProbe::pageCount(path), 2);
    const QString first = PdfProbe::text(path, 1);
    const QString second = PdfProbe::text(path, 2);
    EXPECT_TRUE(first.contains(QStringLiteral("Statistics ( Awake )")));
    EXPECT_TRUE(second.contains(QStringLiteral("Statistics ( All data )")));

    const ReportDocument document = report->prepare();
    // The awake measurements of 10:00-14:00 only: eight at 130/80, max = min = mean.
    const QStringList awake =
        textsBetween(document.page(0), QStringLiteral("Sys"), QStringLiteral("Dia"));
    EXPECT_EQ(awake.mid(0, 4), (QStringList{"130", "130", "130", "0"}));
    // The whole day holds the 190 of the invalid line nowhere, and its night makes a dip.
    const QStringList all =
        textsBetween(document.page(1), QStringLiteral("Sys"), QStringLiteral("Dia"));
    EXPECT_EQ(all.at(1), QStringLiteral("150"));
    EXPECT_EQ(all.at(2), QStringLiteral("110"));
    EXPECT_NE(all.at(5), kNotComputed);
}

TEST_P(ExaminationReports, StatisticsPageHasFourBlocksAndAnEmptySpecialOne) {
    appendQueuedPage(db(), CurvePage{exam, at(20, 9), at(21, 9), AnalysisPeriod::All, {}});
    StatisticsReport report(*session_, *viewed_, loadPrintQueues(db()).curves);
    const QString path = render(report, QStringLiteral("statistics"));
    ASSERT_EQ(PdfProbe::pageCount(path), 1);
    const QStringList words = PdfProbe::words(path);
    const auto position = [&](const char* word) { return words.indexOf(QLatin1String(word)); };
    EXPECT_LT(position("All"), position("Awake"));
    EXPECT_LT(position("Awake"), position("Asleep"));
    EXPECT_LT(position("Asleep"), position("Special"));

    const ReportDocument document = report.prepare();
    // Without a special interval every value of the Special block is "---": 5 rows of mean,
    // max, min and SD, 3 of night dip, PTE and Load.
    QStringList special =
        textsBetween(document.page(0), QStringLiteral("Special"), QStringLiteral("Printed: "));
    special.removeIf(
        [](const QString& t) { return !t.at(0).isDigit() && t != QLatin1String("---"); });
    EXPECT_EQ(special.count(kNotComputed), 29);
    EXPECT_EQ(special.size(), 29) << qPrintable(special.join(' '));
    // The awake block has values, night dip included.
    QStringList awake =
        textsBetween(document.page(0), QStringLiteral("Awake"), QStringLiteral("Asleep"));
    EXPECT_EQ(awake.count(kNotComputed), 0) << qPrintable(awake.join(' '));
}

TEST_P(ExaminationReports, FindingsPrintTheNewestDatedEntryOfTheConclusion) {
    const QChar stamp(0x00A0);
    storeConclusion(db(), viewed_->patient(),
                    QString(stamp) + QStringLiteral("2025.08.21 Dr. Szabo\nFirst opinion.\n") +
                        stamp + QStringLiteral("2025.08.22\nSecond opinion.\n") + stamp +
                        QStringLiteral("2025.08.23\nThird opinion,\nsecond line."));
    appendQueuedPage(db(), CurvePage{exam, at(20, 9), at(21, 9), AnalysisPeriod::All, {}});
    FindingsReport report(*session_, *viewed_, loadPrintQueues(db()).curves,
                          storedConclusion(db(), viewed_->patient()), Interpretation{});
    const QString path = render(report, QStringLiteral("findings"));
    ASSERT_GE(PdfProbe::pageCount(path), 1);
    const QString text = PdfProbe::text(path).simplified();
    EXPECT_TRUE(text.startsWith(QStringLiteral("ABPM report"))) << qPrintable(text.left(80));
    EXPECT_TRUE(text.contains(QStringLiteral("Patient: Kiss Anna")));
    EXPECT_TRUE(text.contains(QStringLiteral("Physician: Szabó Éva")));
    EXPECT_TRUE(text.contains(QStringLiteral("Opinion 2025.08.23 Third opinion, second line.")))
        << qPrintable(text);
    EXPECT_FALSE(text.contains(QStringLiteral("First opinion")));
    EXPECT_FALSE(text.contains(QStringLiteral("Second opinion")));
}

// The summary of the guideline interpretation stands between the statistics and the opinion, on
// the same page; an interpretation without data shows a dash for every index.
TEST_P(ExaminationReports, FindingsCarryTheInterpretationSummaryWithDashesWhereNoData) {
    appendQueuedPage(db(), CurvePage{exam, at(20, 9), at(21, 9), AnalysisPeriod::All, {}});
    const auto interpreted = interpretExamination(db(), exam, Guideline::Esh2023);
    ASSERT_TRUE(interpreted) << qPrintable(interpreted.error());
    Interpretation noData;
    noData.quality.reasons = {QualityReason::NoValidReadings};
    struct Case {
        const char* name;
        Interpretation interpretation;
        QStringList values;
    };
    // Awake 145 (8 readings of 130, 24 of 150), asleep 110: 110/145 = 0.7586 systolic and
    // 65/80 = 0.8125 diastolic; no office readings.
    const Case cases[] = {
        {"downloaded",
         *interpreted,
         {"Extreme dipper (0.76/0.81)", "Insufficient", "Ambulatory hypertension"}},
        {"no data", noData, {"Insufficient: No valid readings", kNoValue}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FindingsReport report(*session_, *viewed_, loadPrintQueues(db()).curves, QString(),
                              c.interpretation);
        const ReportDocument document = report.prepare();
        ASSERT_EQ(document.pageCount(), 1);
        const QStringList texts = pageTexts(document.page(0), 1);
        const qsizetype title = texts.indexOf(QStringLiteral("Guideline interpretation"));
        ASSERT_GT(title, texts.indexOf(QStringLiteral("Statistics")));
        EXPECT_LT(title, texts.indexOf(QStringLiteral("Opinion")));
        const QStringList block =
            textsBetween(document.page(0), QStringLiteral("Guideline interpretation"),
                         QStringLiteral("Opinion"));
        for (const QString& caption :
             {QStringLiteral("Quality: "), QStringLiteral("Dipping: "),
              QStringLiteral("Class by ESH 2023: "), QStringLiteral("Office against ambulatory: ")})
            EXPECT_TRUE(block.contains(caption)) << qPrintable(caption);
        for (const QString& value : c.values)
            EXPECT_TRUE(block.join(QLatin1Char('|')).contains(value))
                << qPrintable(value) << " in " << qPrintable(block.join(QLatin1Char('|')));
        // Without office readings the office class has no data either way.
        const qsizetype office = block.indexOf(QStringLiteral("Office against ambulatory: "));
        ASSERT_GE(office, 0);
        EXPECT_EQ(block.value(office + 1), kNoValue);
        if (c.interpretation.quality.valid == 0) {
            EXPECT_EQ(block.count(kNoValue), 3) << qPrintable(block.join(QLatin1Char('|')));
        }
    }
}

TEST_P(ExaminationReports, HistogramsStandTwoToABandAndAreNumberedOnRequest) {
    for (HistogramQuantity quantity :
         {HistogramQuantity::Sys, HistogramQuantity::Dia, HistogramQuantity::Pulse})
        appendQueuedPage(db(),
                         HistogramPage{exam, at(20, 9), at(21, 9), AnalysisPeriod::All, quantity});
    const PrintQueues queues = loadPrintQueues(db());
    for (const bool numbered : {true, false}) {
        const auto report =
            queueReport(*session_, *viewed_, queues, PrintQueueKind::Histogram, numbered);
        const ReportDocument document = report->prepare();
        ASSERT_EQ(document.pageCount(), 1);
        std::vector<QRectF> charts;
        for (const PageItem& item : document.page(0).items)
            if (const auto* image = std::get_if<ImageItem>(&item); image && image->image.isNull())
                charts.push_back(image->rect);
        // Rows 1 and 2 side by side, row 3 alone on the left under them.
        ASSERT_EQ(charts.size(), 3u);
        EXPECT_DOUBLE_EQ(charts[0].top(), charts[1].top());
        EXPECT_LT(charts[0].left(), charts[1].left());
        EXPECT_GT(charts[2].top(), charts[0].bottom());
        EXPECT_DOUBLE_EQ(charts[2].left(), charts[0].left());
        const QStringList texts = pageTexts(document.page(0), 1);
        const QStringList numbers = texts.filter(QRegularExpression(QStringLiteral("^[1-3]$")));
        // The page number is a "1" of its own at the end.
        const QStringList expected = numbered ? QStringList{"1", "2", "3", "1"} : QStringList{"1"};
        EXPECT_EQ(numbers, expected);
    }
    const auto report = queueReport(*session_, *viewed_, queues, PrintQueueKind::Histogram, true);
    const QString path = render(*report, QStringLiteral("histograms"));
    EXPECT_EQ(PdfProbe::pageCount(path), 1);
    EXPECT_TRUE(PdfProbe::text(path).contains(QStringLiteral("Histogram")));
}

TEST_P(ExaminationReports, CorrelationPagesFollowTheQueue) {
    appendQueuedPage(db(), CorrelationPage{exam, at(20, 9), at(21, 9), AnalysisPeriod::All});
    appendQueuedPage(db(), CorrelationPage{exam, at(20, 10), at(20, 14), AnalysisPeriod::Awake});
    const auto report =
        queueReport(*session_, *viewed_, loadPrintQueues(db()), PrintQueueKind::Correlation, false);
    const QString path = render(*report, QStringLiteral("correlation"));
    ASSERT_EQ(PdfProbe::pageCount(path), 2);
    EXPECT_TRUE(PdfProbe::text(path, 1).contains(QStringLiteral("09:00 - 09:00")));
    EXPECT_TRUE(PdfProbe::text(path, 2).contains(QStringLiteral("10:00 - 14:00")));
    // The two pages' plots differ by segment.
    const QImage one = PdfProbe::page(path, 1, 48);
    const QImage two = PdfProbe::page(path, 2, 48);
    EXPECT_NE(one, two);
}

// The removal dialogs' Ok: a number that is not a queued page's removes nothing.
TEST_P(ExaminationReports, RemovalTakesOnlyAQueuedPageNumber) {
    for (int i = 0; i < 3; ++i)
        appendQueuedPage(db(),
                         CorrelationPage{exam, at(20, 9 + i), at(20, 12 + i), AnalysisPeriod::All});
    const struct {
        const char* number;
        bool removed;
    } cases[] = {{"abc", false}, {"0", false}, {"-1", false}, {"4", false},
                 {"", false},    {"2", true},  {" 1 ", true}};
    int left = 3;
    for (const auto& c : cases) {
        EXPECT_EQ(
            removeFromPrintQueue(db(), PrintQueueKind::Correlation, false, QLatin1String(c.number)),
            c.removed)
            << c.number;
        left -= c.removed ? 1 : 0;
        EXPECT_EQ(loadPrintQueues(db()).correlations.size(), static_cast<size_t>(left));
    }
    // The page queued third is the one left.
    EXPECT_EQ(loadPrintQueues(db()).correlations.at(0).from, at(20, 11));
    EXPECT_TRUE(removeFromPrintQueue(db(), PrintQueueKind::Correlation, true, QString()));
    EXPECT_TRUE(loadPrintQueues(db()).correlations.empty());
    // "Delete all" on an empty queue is no error.
    EXPECT_TRUE(removeFromPrintQueue(db(), PrintQueueKind::Histogram, true, QString()));
}

// The reports speak the session's language: titles, captions, period names and the names of the
// patient and the physician reach the file with their accents.
TEST_P(ExaminationReports, ReportsPrintInTheSessionsLanguage) {
    appendQueuedPage(db(), CurvePage{exam, at(20, 9), at(21, 9), AnalysisPeriod::Awake, {}});
    for (const char* language : {"Hun.msg", "Cze.msg"}) {
        const auto session = makeSession(home(), QLatin1String(language));
        auto opened = ViewedExamination::open(db(), exam, measurementListTexts(*session));
        ASSERT_TRUE(opened);
        const LanguageTexts& texts = session->texts;
        MeasurementListReport list(*session, *opened);
        const QString listText =
            PdfProbe::text(render(list, QStringLiteral("list-") + QLatin1String(language)), 1);
        for (int message : {195, 204, 362, 363})
            EXPECT_TRUE(listText.contains(texts.message(message)))
                << language << " " << message << " " << qPrintable(texts.message(message));
        EXPECT_TRUE(listText.contains(QStringLiteral("Szabó Éva")));

        StatisticsReport statistics(*session, *opened, loadPrintQueues(db()).curves);
        const QString statisticsText = PdfProbe::text(
            render(statistics, QStringLiteral("statistics-") + QLatin1String(language)));
        for (int message : {199, 270, 271, 272, 273, 6})
            EXPECT_TRUE(statisticsText.contains(texts.message(message)))
                << language << " " << message << " " << qPrintable(texts.message(message));
    }
}

DIURNA_ON_BOTH_BACKENDS(ExaminationReports);

TEST(OpinionText, KeepsTheNewestDatedEntry) {
    const QString stamp(QChar(0x00A0));
    const struct {
        QString conclusion;
        QString printed;
    } cases[] = {
        {QString(), QString()},
        {QStringLiteral("Normal findings."), QStringLiteral(" Normal findings.")},
        {QStringLiteral("No stamp\nat all"), QStringLiteral(" No stamp at all")},
        {stamp + "2025.08.21\nOne\n" + stamp + "2025.08.22\nTwo\n" + stamp + "2025.08.23\nThree",
         " " + stamp + "2025.08.23 Three"},
        {"Before\r\n" + stamp + "2025.08.21\r\nAfter", " " + stamp + "2025.08.21 After"},
        // One line prints whatever it starts with; an empty first line without any stamp keeps
        // every line.
        {stamp + "2025.08.21 One line", " " + stamp + "2025.08.21 One line"},
        {QStringLiteral("\nFirst empty\nno stamp"), QStringLiteral("  First empty no stamp")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(opinionText(c.conclusion), c.printed) << qPrintable(c.conclusion);
}

} // namespace
} // namespace diurna::test
