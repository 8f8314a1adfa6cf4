// The report composer and the standard report settings on a real SQLite database: the options
// preview rebuilds the queues from the viewer's working file (a removed page comes back), Cancel
// closes the previews, closing empties the queues; the settings window's box rules and what it
// stores, and the standard tab's list that follows them.

#include "ExaminationBuilder.h"
#include "ScriptedDialogs.h"
#include "TestSession.h"
#include "WindowTestMain.h"
#include "analysis/MeasurementListTexts.h"
#include "analysis/PrintQueueStore.h"
#include "analysis/ViewedExamination.h"
#include "analysis/ViewerWorkingFile.h"
#include "database/DayCount.h"
#include "reports/ui/ReportPreviewWindow.h"
#include "reports/ui/TfrmReport.h"
#include "reports/ui/Tprnall.h"

#include <QCheckBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>

using namespace diurna;
using namespace diurna::test;

namespace {

struct ComposerFixture {
    ComposerFixture() : session(makeSession(home)) {
        auto opened = TDMVesp::open(home.home(), session->settings.values());
        if (!opened)
            qFatal("%s", qPrintable(opened.error()));
        data = std::move(*opened);
        ExaminationBuilder build(*data);
        const int doctor = build.physician();
        exam = build.examination(doctor, build.patient(doctor), august(20, 9));
        for (int half = 0; half < 12; ++half)
            build.measurement(august(20, 9).addSecs(half * 1800), 135, 85, 70);
        auto viewedExam = ViewedExamination::open(*data, exam, measurementListTexts(*session));
        if (!viewedExam)
            qFatal("%s", qPrintable(viewedExam.error()));
        viewed.emplace(std::move(*viewedExam));
        workingFile = folder.filePath(QStringLiteral("Tmp.tmp"));
    }

    TestHome home;
    std::unique_ptr<Session> session;
    std::unique_ptr<TDMVesp> data;
    std::optional<ViewedExamination> viewed;
    QTemporaryDir folder;
    QString workingFile;
    int exam = 0;
};

template <class T> T* child(QWidget* window, const char* name) {
    auto* found = window->findChild<T*>(QLatin1String(name));
    if (!found)
        qFatal("no %s", name);
    return found;
}

bool documentShows(const ReportDocument& document, const QString& text) {
    for (const ReportPage& page : document.pages())
        for (const PageItem& item : page.items)
            if (const auto* shown = std::get_if<TextItem>(&item);
                shown && shown->text.contains(text))
                return true;
    return false;
}

// Charts (curves, histograms) are drawn into image items without a picture of their own.
int chartCount(const ReportDocument& document) {
    int charts = 0;
    for (const ReportPage& page : document.pages())
        for (const PageItem& item : page.items)
            if (const auto* image = std::get_if<ImageItem>(&item); image && image->image.isNull())
                ++charts;
    return charts;
}

} // namespace

class ComposerWindowTest : public QObject {
    Q_OBJECT

  private slots:
    void aRemovedHistogramComesBackInTheOptionsPreview() {
        ComposerFixture f;
        ScriptedDialogs dialogs;
        const HistogramPage page{f.exam, f.viewed->shownFrom(), f.viewed->shownTo(),
                                 AnalysisPeriod::All, HistogramQuantity::Dia};
        appendQueuedPage(*f.data, page);
        QVERIFY(ViewerWorkingFile(f.workingFile).append(page));
        QVERIFY(removeQueuedPage(*f.data, PrintQueueKind::Histogram, 1));
        appendQueuedPage(
            *f.data,
            CurvePage{f.exam, f.viewed->shownFrom(), f.viewed->shownTo(), AnalysisPeriod::All, {}});

        Tprnall composer(*f.session, *f.data);
        composer.begin(*f.viewed, {}, f.workingFile);
        auto* histogram = child<QCheckBox>(&composer, "chHistogram");
        auto* curve = child<QCheckBox>(&composer, "chCurve");
        QVERIFY(!histogram->isEnabled() && !histogram->isChecked());
        QVERIFY(curve->isEnabled() && curve->isChecked());
        QVERIFY(!child<QCheckBox>(&composer, "chCorr")->isEnabled());

        child<QTabWidget>(&composer, "pgcPrint")->setCurrentIndex(1);
        QVERIFY(histogram->isEnabled() && histogram->isChecked());
        curve->setChecked(false);
        composer.btnOptPreviewClick();
        const QList<ReportPreviewWindow*> open = ReportPreviewWindow::openWindows();
        QCOMPARE(open.size(), 1);
        const ReportDocument& document = open.first()->document();
        // The histogram removed from the queue is back (the curve report is not chosen).
        QVERIFY(documentShows(document, QStringLiteral("Histogram")));
        QCOMPARE(chartCount(document), 1);
        QVERIFY(documentShows(document, QStringLiteral("Patient report")));
        // The preview started from empty queues.
        QVERIFY(loadPrintQueues(*f.data).isEmpty());

        appendQueuedPage(*f.data, page);
        composer.cancel();
        QTRY_VERIFY(ReportPreviewWindow::openWindows().isEmpty());
        QVERIFY(loadPrintQueues(*f.data).isEmpty());
        QVERIFY(dialogs.messageTexts().isEmpty());
    }

    void theOptionsOfferTheInterpretationAndTheSideBySidePage() {
        ComposerFixture f;
        ScriptedDialogs dialogs;
        Tprnall composer(*f.session, *f.data);
        composer.begin(*f.viewed, {}, f.workingFile);
        child<QTabWidget>(&composer, "pgcPrint")->setCurrentIndex(1);
        auto* interpretation = child<QCheckBox>(&composer, "chInterpretation");
        auto* comparison = child<QCheckBox>(&composer, "chComparison");
        QVERIFY(interpretation->isEnabled() && !interpretation->isChecked());
        QVERIFY(comparison->isEnabled() && !comparison->isChecked());
        interpretation->setChecked(true);
        comparison->setChecked(true);
        composer.btnOptPreviewClick();
        const QList<ReportPreviewWindow*> open = ReportPreviewWindow::openWindows();
        QCOMPARE(open.size(), 1);
        const ReportDocument& document = open.first()->document();
        QVERIFY(documentShows(document, QStringLiteral("Guideline interpretation")));
        QVERIFY(documentShows(document, QStringLiteral("Examinations side by side")));
        composer.cancel();
        QTRY_VERIFY(ReportPreviewWindow::openWindows().isEmpty());
        QVERIFY(dialogs.messageTexts().isEmpty());
    }

    void settingsRulesAndTheStandardList() {
        ComposerFixture f;
        ScriptedDialogs dialogs;
        Tprnall composer(*f.session, *f.data);
        composer.begin(*f.viewed, {}, f.workingFile);
        QCOMPARE(composer.standardList(),
                 (QStringList{"Patient report", "Cardiovascular risk factors", "ABPM report",
                              "Curve and statistics", "Correlation", "Blood pressure curve",
                              "Histogram", "Measurement list"}));

        TfrmReport& settings = composer.settingsWindow();
        QTimer::singleShot(0, &settings, [&settings] {
            auto* findings = child<QCheckBox>(&settings, "chRep5");
            auto* patient = child<QCheckBox>(&settings, "chRep1");
            auto* graf3 = child<QCheckBox>(&settings, "chGraf3");
            // Stored: everything on, so the findings rule holds from the start.
            QVERIFY(findings->isChecked() && patient->isEnabled());
            QVERIFY(!graf3->isChecked() && !graf3->isEnabled());
            findings->setChecked(false);
            QVERIFY(patient->isChecked() && !patient->isEnabled());
            QVERIFY(graf3->isEnabled());
            graf3->setChecked(true);
            child<QCheckBox>(&settings, "chHist1")->setChecked(false);
            for (int n = 2; n <= 16; ++n)
                child<QCheckBox>(&settings, qPrintable(QStringLiteral("chHist%1").arg(n)))
                    ->setChecked(false);
            QTest::keyClick(&settings, Qt::Key_Escape); // closing in any way stores
        });
        composer.btnStSetupClick();
        const StandardReportSettings stored =
            StandardReportSettings::read(f.session->settings.configuration());
        QVERIFY(!stored.findings && !stored.statistics && stored.patientReport);
        QVERIFY(stored.curves[2] && !stored.curves[0] && !stored.anyHistogram());
        QCOMPARE(composer.standardList(),
                 (QStringList{"Patient report", "Cardiovascular risk factors", "Correlation",
                              "Blood pressure curve", "Measurement list"}));
        QVERIFY(dialogs.messageTexts().isEmpty());
    }
};

DIURNA_WINDOW_TEST_MAIN(ComposerWindowTest)
#include "ComposerWindowTest.moc"
