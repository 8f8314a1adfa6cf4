// The print queues of one workstation on both engines, the working file's lines, and an older
// database brought up to the queues per workstation.

#include "AnalysisStoreTest.h"
#include "analysis/PrintQueueStore.h"
#include "analysis/ViewerWorkingFile.h"
#include "database/DayCount.h"
#include "frame/WallClock.h"

#include <QFile>

namespace diurna::test {
namespace {

class PrintQueueTest : public AnalysisStoreTest {
  protected:
    double at(int day, int hour, int minute = 0) { return toDayCount(august(day, hour, minute)); }

    // A page queued by another workstation of the same server.
    void queueForeignPage(const char* table, const char* examColumn) {
        Row row = db().append(QString::fromLatin1(table));
        row.setText(u"Munkahely", QStringLiteral("reception:/home/anna/.local/share/diurna"));
        row.setInteger(QString::fromLatin1(examColumn), exam);
        db().post(row);
    }
};

TEST_P(PrintQueueTest, PagesComeBackInQueueOrderAndOnlyThisWorkstationsAreTouched) {
    queueForeignPage("VSVGprntemp", "Vizsaz");
    queueForeignPage("VSKGprntemp", "Vizsaz");
    queueForeignPage("VSHGprnTemp", "VizsAz");
    const CurvePage curve1{exam, at(20, 9), at(21, 9), AnalysisPeriod::Awake,
                           CurveOptions{true, false, true, 1}};
    const CurvePage curve2{exam, at(20, 12), at(20, 18), AnalysisPeriod::All, {}};
    const CorrelationPage correlation{exam, at(20, 9), at(21, 9), AnalysisPeriod::Asleep};
    const HistogramPage histogram{exam, at(20, 9, 30), at(20, 21), AnalysisPeriod::Special,
                                  HistogramQuantity::Map};
    for (const QueuedPage& page :
         {QueuedPage{curve1}, QueuedPage{correlation}, QueuedPage{curve2}, QueuedPage{histogram}})
        appendQueuedPage(db(), page);

    PrintQueues queues = loadPrintQueues(db());
    EXPECT_EQ(queues.curves, (std::vector<CurvePage>{curve1, curve2}));
    EXPECT_EQ(queues.correlations, std::vector<CorrelationPage>{correlation});
    EXPECT_EQ(queues.histograms, std::vector<HistogramPage>{histogram});

    // Removing a page by its number: 0 and past the end remove nothing.
    EXPECT_FALSE(removeQueuedPage(db(), PrintQueueKind::Curve, 0));
    EXPECT_FALSE(removeQueuedPage(db(), PrintQueueKind::Curve, 3));
    EXPECT_TRUE(removeQueuedPage(db(), PrintQueueKind::Curve, 1));
    EXPECT_EQ(loadPrintQueues(db()).curves, std::vector<CurvePage>{curve2});
    EXPECT_EQ(db().count(u"VSVGprntemp"), 2); // the other workstation's page is still there

    clearPrintQueues(db());
    EXPECT_TRUE(loadPrintQueues(db()).isEmpty());
    EXPECT_EQ(db().count(u"VSVGprntemp"), 1);
    EXPECT_EQ(db().count(u"VSKGprntemp"), 1);
    EXPECT_EQ(db().count(u"VSHGprnTemp"), 1);
    // Deleting the examination takes every workstation's pages of it.
    appendQueuedPage(db(), curve2);
    db().deleteExamination(exam);
    EXPECT_EQ(db().count(u"VSVGprntemp"), 0);
}

TEST_P(PrintQueueTest, AnOlderDatabaseGetsItsQueuesKeptPerWorkstation) {
    // The layout before: no workstation on the queue rows, layout version 1.
    for (const char* table : {"VSVGprntemp", "VSKGprntemp", "VSHGprnTemp"})
        db().execute(
            QStringLiteral("ALTER TABLE %1 DROP COLUMN Munkahely").arg(QString::fromLatin1(table)));
    db().execute(QStringLiteral("UPDATE SchemaVersion SET Version = 1"));
    db().execute(QStringLiteral("INSERT INTO VSKGprntemp (Vizsaz, Napszak) VALUES (:v, 2)"),
                 {{QStringLiteral("v"), exam}});
    reopen();
    // An earlier page belongs to the embedded database's one workstation; on a server it is no
    // workstation's and stays out of every queue.
    const size_t earlier = db().workstation().isEmpty() ? 1 : 0;
    const PrintQueues queues = loadPrintQueues(db());
    ASSERT_EQ(queues.correlations.size(), earlier);
    if (earlier == 1) {
        EXPECT_EQ(queues.correlations[0].period, AnalysisPeriod::Asleep);
    }
    appendQueuedPage(db(), CorrelationPage{exam, 1, 2, AnalysisPeriod::All});
    EXPECT_EQ(loadPrintQueues(db()).correlations.size(), earlier + 1);
}

DIURNA_ON_BOTH_BACKENDS(PrintQueueTest);

TEST(ViewerWorkingFile, LinesAsTheComposerReadsThem) {
    const double from = toDayCount(august(20, 9, 15));
    const double to = toDayCount(august(21, 8, 45));
    const CurvePage curve{12, from, to, AnalysisPeriod::Asleep, CurveOptions{true, false, true, 1}};
    EXPECT_EQ(workingFileLine(curve),
              QStringLiteral("VG_12_1_2_2025-08-20 09:15:00_2025-08-21 08:45:00_-1_0_-1"));
    const CorrelationPage correlation{7, from, to, AnalysisPeriod::Awake};
    EXPECT_EQ(workingFileLine(correlation),
              QStringLiteral("KG_7_1_2025-08-20 09:15:00_2025-08-21 08:45:00"));
    const HistogramPage histogram{7, from, to, AnalysisPeriod::Special, HistogramQuantity::Pulse};
    EXPECT_EQ(workingFileLine(histogram),
              QStringLiteral("HG_7_3_3_2025-08-20 09:15:00_2025-08-21 08:45:00"));
    for (const QueuedPage& page :
         {QueuedPage{curve}, QueuedPage{correlation}, QueuedPage{histogram}}) {
        const auto parsed = parseWorkingFileLine(workingFileLine(page));
        ASSERT_TRUE(parsed);
        EXPECT_TRUE(*parsed == page);
    }
    // The hour a daylight-saving change skips is still a time on the monitor's clock.
    const double skipped = toDayCount(wallClock(QDate(2025, 3, 30), QTime(2, 30)));
    const auto spring = parseWorkingFileLine(
        workingFileLine(CorrelationPage{1, skipped, skipped + 1, AnalysisPeriod::All}));
    ASSERT_TRUE(spring);
    EXPECT_DOUBLE_EQ(std::get<CorrelationPage>(*spring).from, skipped);
    for (const char* bad :
         {"", "VG_12", "XX_1_0_2025-08-20 09:15:00_2025-08-21 08:45:00",
          "KG_1_4_2025-08-20 09:15:00_2025-08-21 08:45:00", "KG_1_0_2025-08-20_2025-08-21 08:45:00",
          "VG_12_1_2_2025-08-20 09:15:00_2025-08-21 08:45:00_1_0_-1"})
        EXPECT_FALSE(parseWorkingFileLine(QString::fromLatin1(bad))) << bad;
}

} // namespace
} // namespace diurna::test
