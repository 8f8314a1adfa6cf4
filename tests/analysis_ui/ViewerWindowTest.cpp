// The examination viewer on a real SQLite database with an examination built as the download
// stores one, the scripted Dialogs and a scripted time editor, in English, Hungarian and Czech.

#include "ExaminationBuilder.h"
#include "ScriptedDialogs.h"
#include "TestSession.h"
#include "WindowTestMain.h"
#include "analysis/ComparisonFields.h"
#include "analysis/DayCountText.h"
#include "analysis/EventCode.h"
#include "analysis/InterpretationFields.h"
#include "analysis/InterpretationReader.h"
#include "analysis/InterpretationWords.h"
#include "analysis/MeasurementLine.h"
#include "analysis/PrintQueueStore.h"
#include "analysis/chart/ui/ChartView.h"
#include "analysis/ui/ExaminationComparisonWindow.h"
#include "analysis/ui/TNapsz.h"
#include "analysis/ui/TVizsDayMegj.h"
#include "analysis/ui/TfrmMegj.h"
#include "analysis/ui/ViewerTimeEditor.h"
#include "database/DayCount.h"
#include "examinations/ui/InterDay.h"
#include "examinations/ui/StepBox.h"
#include "frame/WallClock.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <functional>

using namespace diurna;
using namespace diurna::test;

namespace {

constexpr double kMinute = 1.0 / 1440;
constexpr double kHour = 1.0 / 24;

// A clinic with one downloaded examination from 20 August 09:00, 24 hours, awake from 06:00 and
// asleep from 22:00: a reading every half hour, a commented walk, a failed reading, a patient
// event and a mark of the monitor.
struct ViewerFixture {
    explicit ViewerFixture(const QString& language = QStringLiteral("Eng.msg"))
        : session(makeSession(home, language)) {
        auto opened = TDMVesp::open(home.home(), session->settings.values());
        if (!opened)
            qFatal("%s", qPrintable(opened.error()));
        data = std::move(*opened);
        ExaminationBuilder build(*data);
        doctor = build.physician();
        patient = build.patient(doctor);
        exam = build.examination(doctor, patient, august(20, 9));
        for (int minutes = 0; minutes < 24 * 60; minutes += 30) {
            const QDateTime time = august(20, 9).addSecs(minutes * 60);
            const int hour = time.time().hour();
            const bool asleep = hour >= 22 || hour < 6;
            RowKind kind;
            if (minutes >= 240 && minutes < 330)
                kind.comment = QStringLiteral("walk");
            const int wave = (minutes / 30) % 5;
            build.measurement(time, (asleep ? 114 : 138) + wave * 3, (asleep ? 68 : 86) + wave,
                              (asleep ? 58 : 76) + wave, kind);
        }
        build.eventRow(august(20, 14, 10), EventCode::PatientEvent);
        build.eventRow(august(20, 16, 5), EventCode::FailedAutomatic, 31);
        build.eventRow(august(20, 22, 0), EventCode::AsleepMark);
    }

    // The protocol's special interval, as times of day.
    void setSpecialInterval(QTime start, QTime end) {
        Row protocol = *data->locateKey(u"VizsDay", exam);
        protocol.setDayCount(u"SpecKez", toDayCount(wallClock(kDayCountOrigin, start)));
        protocol.setDayCount(u"SpecVeg", toDayCount(wallClock(kDayCountOrigin, end)));
        data->post(protocol);
    }

    TestHome home;
    std::unique_ptr<Session> session;
    std::unique_ptr<TDMVesp> data;
    ScriptedDialogs dialogs;
    int doctor = 0, patient = 0, exam = 0;
};

template <typename T = QWidget> T* child(const QWidget* window, const char* name) {
    T* found = window->findChild<T*>(QLatin1String(name));
    if (!found)
        qFatal("no %s in %s", name, qPrintable(window->objectName()));
    return found;
}

// Runs `step` once `window` is the active modal window (inside its exec()).
void whenModal(std::function<QWidget*()> window, std::function<void()> step) {
    auto* timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout,
                     [timer, window = std::move(window), step = std::move(step)] {
                         QWidget* modal = QApplication::activeModalWidget();
                         if (!modal || modal != window())
                             return;
                         timer->stop();
                         timer->deleteLater();
                         step();
                     });
    timer->start();
}

// Chooses an item of a period selector as the user does.
void choose(QComboBox* box, int index) {
    box->setCurrentIndex(index);
    emit box->activated(index);
}

// The time editor the test plays: remembers what it was asked and answers from a script.
struct ScriptedTimeEditor {
    QList<TimeEditRequest> requests;
    std::function<std::optional<double>(const TimeEditRequest&)> answer;

    std::function<std::optional<double>(const TimeEditRequest&)> hook() {
        return [this](const TimeEditRequest& request) {
            requests << request;
            return answer ? answer(request) : std::nullopt;
        };
    }
};

// With DIURNA_SCREENSHOTS=DIR a picture of the window goes there, for checking by eye.
bool savePicture(QWidget* window, const QString& name) {
    const QString dir = qEnvironmentVariable("DIURNA_SCREENSHOTS");
    QDir().mkpath(dir);
    return window->grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}

// Every caption of the visible page is shown whole, and no two share a mnemonic.
void checkCaptions(QWidget* window, const QString& where) {
    QSet<QChar> mnemonics;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisible())
            continue;
        QString text;
        if (auto* label = qobject_cast<QLabel*>(w))
            text = label->text();
        else if (auto* button = qobject_cast<QAbstractButton*>(w))
            text = button->text();
        else if (auto* box = qobject_cast<QGroupBox*>(w))
            text = box->title();
        else
            continue;
        if (text.isEmpty())
            continue;
        QVERIFY2(w->width() >= w->minimumSizeHint().width(),
                 qPrintable(where + QStringLiteral(": ") + text + QStringLiteral(" is clipped")));
        const qsizetype at = text.indexOf(QRegularExpression(QStringLiteral("&[^&]")));
        if (at < 0)
            continue;
        const QChar key = text.at(at + 1).toLower();
        QVERIFY2(!mnemonics.contains(key), qPrintable(where + QStringLiteral(": ") + text +
                                                      QStringLiteral(" repeats &") + key));
        mnemonics.insert(key);
    }
}

} // namespace

class ViewerWindowTest : public QObject {
    Q_OBJECT

  private slots:
    void openingMakesTheExaminationCurrentAndEmptiesOnlyThisWorkstationsQueues() {
        ViewerFixture f;
        // A page this workstation queued before, and one of another workstation on the server.
        appendQueuedPage(*f.data, CurvePage{f.exam, 1, 2, AnalysisPeriod::All, {}});
        Row foreign = f.data->append(u"VSKGprntemp");
        foreign.setText(u"Munkahely", QStringLiteral("reception:/home/anna/.local/share/diurna"));
        foreign.setInteger(u"Vizsaz", f.exam);
        f.data->post(foreign);
        QFile stale(workingFilePath(f.session->home));
        QVERIFY(stale.open(QIODevice::WriteOnly));
        stale.write("KG_1_0_2025-08-20 09:00:00_2025-08-21 09:00:00\n");
        stale.close();

        TVizsDayMegj viewer(*f.session, *f.data);
        QVERIFY(viewer.begin(f.exam));
        QCOMPARE(f.data->selection().vizsOrvAz, f.doctor);
        QCOMPARE(f.data->selection().betegAz, f.patient);
        QVERIFY(loadPrintQueues(*f.data).isEmpty());
        QCOMPARE(f.data->count(u"VSKGprntemp"), 1); // the other workstation's page stays
        QVERIFY(!QFile::exists(workingFilePath(f.session->home)));
        QVERIFY(viewer.windowTitle().contains(QStringLiteral("Kiss Anna")));
        QVERIFY(viewer.windowTitle().contains(QStringLiteral("Examination #1")));
        // ORB: the summary page, no conclusion page.
        QVERIFY(viewer.isPageShown(TVizsDayMegj::tsSumm));
        QVERIFY(!viewer.isPageShown(TVizsDayMegj::tsConc));
        viewer.applyBrand(QStringLiteral("ZENT"));
        QVERIFY(viewer.isPageShown(TVizsDayMegj::tsSumm));
        QVERIFY(viewer.isPageShown(TVizsDayMegj::tsConc));
        viewer.applyBrand(QStringLiteral("NOVA"));
        QVERIFY(!viewer.isPageShown(TVizsDayMegj::tsSumm));
        QVERIFY(!viewer.isPageShown(TVizsDayMegj::tsConc));
        QVERIFY(viewer.isPageShown(TVizsDayMegj::tsStatisz));
    }

    void anExaminationWithoutMeasurementsShowsOnlyItsProtocol() {
        ViewerFixture f;
        ExaminationBuilder build(*f.data);
        const int programmed = build.examination(f.doctor, f.patient, august(25, 9));
        Row row = *f.data->locateKey(u"Vizsgalat", programmed);
        row.setText(u"VizsTipus", QStringLiteral("L"));
        f.data->post(row);
        TVizsDayMegj viewer(*f.session, *f.data);
        QVERIFY(viewer.begin(programmed));
        QVERIFY(viewer.isPageShown(TVizsDayMegj::VizsAdat));
        for (int page = TVizsDayMegj::tsMeres; page < TVizsDayMegj::PageCount; ++page)
            QVERIFY(!viewer.isPageShown(static_cast<TVizsDayMegj::Page>(page)));
        QCOMPARE(child<QLabel>(&viewer, "lbAllapot")->text(),
                 QStringLiteral("Programmed, not downloaded yet"));
        QCOMPARE(child<QLabel>(&viewer, "lbLekerdIdo")->text(), QString());
        QVERIFY(!child<QPushButton>(&viewer, "btnHatErt")->isEnabled());
    }

    void choosingAwakeOnOneSelectorSetsTheOtherTwo() {
        ViewerFixture f;
        TVizsDayMegj viewer(*f.session, *f.data);
        QVERIFY(viewer.begin(f.exam));
        viewer.showPage(TVizsDayMegj::tsHisztogram);
        choose(child<QComboBox>(&viewer, "HisztIdo"), 1);
        QCOMPARE(child<QComboBox>(&viewer, "statIdo")->currentIndex(), 1);
        QCOMPARE(child<QComboBox>(&viewer, "KorIdo")->currentIndex(), 1);
        QCOMPARE(viewer.viewed().period(), AnalysisPeriod::Awake);
        // The histogram counts the awake readings only.
        const int awake = static_cast<int>(std::count_if(
            viewer.viewed().series().samples.begin(), viewer.viewed().series().samples.end(),
            [](const MeasurementSample& s) { return s.awake; }));
        QCOMPARE(viewer.histogramChart().histogram().n, awake);
        choose(child<QComboBox>(&viewer, "statIdo"), 2);
        QCOMPARE(child<QComboBox>(&viewer, "HisztIdo")->currentIndex(), 2);
    }

    void settingTheSegmentEndPutsEverySelectorBackToAllData() {
        ViewerFixture f;
        ScriptedTimeEditor editor;
        TVizsDayMegj viewer(*f.session, *f.data, ViewerHooks{editor.hook()});
        QVERIFY(viewer.begin(f.exam));
        viewer.showPage(TVizsDayMegj::tsNyomas);
        QVERIFY(child<QWidget>(&viewer, "pnIdo")->isVisibleTo(&viewer));
        QVERIFY(!child<QPushButton>(&viewer, "btnEddig")->isVisibleTo(&viewer));
        choose(child<QComboBox>(&viewer, "KorIdo"), 1);
        child<QRadioButton>(&viewer, "rbSegment")->click();
        QVERIFY(child<QPushButton>(&viewer, "btnEddig")->isVisibleTo(&viewer));

        const double end = viewer.viewed().span().end;
        editor.answer = [end](const TimeEditRequest&) { return end - 6 * kHour; };
        child<QPushButton>(&viewer, "btnEddig")->click();
        QCOMPARE(editor.requests.size(), 1);
        QCOMPARE(editor.requests[0].label, QStringLiteral("Segment end"));
        for (const char* name : {"statIdo", "KorIdo", "HisztIdo"})
            QCOMPARE(child<QComboBox>(&viewer, name)->currentIndex(), 0);
        QCOMPARE(viewer.viewed().period(), AnalysisPeriod::All);
        QCOMPARE(viewer.viewed().shownTo(), end - 6 * kHour);
        // The curve and its header follow the segment.
        QCOMPARE(viewer.curve().data().shownTo, end - 6 * kHour);
        for (const CurvePoint& p : viewer.curve().data().points)
            QVERIFY(p.time < end - 6 * kHour);
        QCOMPARE(child<QLabel>(&viewer, "lbEddig")->text(),
                 dayCountText(end - 6 * kHour, QStringLiteral("dd/MM/yyyy HH:mm")));
        // Back to the full test: everything again.
        child<QRadioButton>(&viewer, "rbFull")->click();
        QCOMPARE(viewer.viewed().shownTo(), end);
        QCOMPARE(static_cast<int>(viewer.curve().data().points.size()), 48);
    }

    void aSegmentShorterThanAnHourCannotBeChosen() {
        ViewerFixture f;
        ScriptedTimeEditor editor;
        TVizsDayMegj viewer(*f.session, *f.data, ViewerHooks{editor.hook()});
        QVERIFY(viewer.begin(f.exam));
        child<QRadioButton>(&viewer, "rbSegment")->click();
        const double from = viewer.viewed().from();
        const double to = viewer.viewed().to();

        // The editor is offered at most an hour after the start, never less.
        editor.answer = [from](const TimeEditRequest&) { return from + 59 * kMinute; };
        child<QPushButton>(&viewer, "btnEddig")->click();
        QCOMPARE(editor.requests.last().bounds.lower, from + kHour);
        QCOMPARE(viewer.viewed().to(), to); // refused
        editor.answer = [from](const TimeEditRequest&) { return from + kHour; };
        child<QPushButton>(&viewer, "btnEddig")->click();
        QCOMPARE(viewer.viewed().to(), from + kHour);

        // The start may come no closer than an hour before the end either.
        editor.answer = [&](const TimeEditRequest&) { return from + 1 * kMinute; };
        child<QPushButton>(&viewer, "btnEttol")->click();
        QCOMPARE(editor.requests.last().label, QStringLiteral("Segment start"));
        QCOMPARE(editor.requests.last().bounds.upper, from);
        QCOMPARE(viewer.viewed().from(), from);
        // ... and no earlier than a minute before the first reading or the start.
        QCOMPARE(editor.requests.last().bounds.lower,
                 viewer.viewed().series().samples.front().time - kMinute);
    }

    void aReadingAtHalfPastElevenIsNoSpecialOneWhenTheIntervalCrossesMidnight() {
        ViewerFixture f;
        f.setSpecialInterval(QTime(22, 0), QTime(6, 0));
        TVizsDayMegj viewer(*f.session, *f.data);
        QVERIFY(viewer.begin(f.exam));
        const auto lineAt = [&](const QString& time) {
            for (const MeasurementListEntry& e : viewer.viewed().list().entries) {
                if (!e.dateHeader && e.timeOfDay == time && e.sys != QLatin1String("0"))
                    return measurementLine(e, viewer.viewed(), QStringLiteral("Error"));
            }
            qFatal("no reading at %s", qPrintable(time));
        };
        QVERIFY(!lineAt(QStringLiteral("23:30")).serial.endsWith(QLatin1Char('*')));
        QVERIFY(!lineAt(QStringLiteral("02:00")).serial.endsWith(QLatin1Char('*')));

        f.setSpecialInterval(QTime(6, 0), QTime(10, 0));
        QVERIFY(viewer.begin(f.exam));
        QVERIFY(lineAt(QStringLiteral("09:30")).serial.endsWith(QLatin1Char('*')));
        QVERIFY(lineAt(QStringLiteral("10:00")).serial.endsWith(QLatin1Char('*')));
        QVERIFY(!lineAt(QStringLiteral("10:30")).serial.endsWith(QLatin1Char('*')));
        // Above the awake threshold (135 by default) the systolic is marked.
        QVERIFY(lineAt(QStringLiteral("09:30")).sysAbove);
    }

    void anExcludedMeasurementLeavesTheCurvesWhenTheListPageIsLeft() {
        ViewerFixture f;
        TVizsDayMegj viewer(*f.session, *f.data);
        QVERIFY(viewer.begin(f.exam));
        viewer.show();
        viewer.showPage(TVizsDayMegj::tsMeres);
        auto* list = child<QListWidget>(&viewer, "lbTabla");
        QCOMPARE(list->count(), static_cast<int>(viewer.viewed().list().entries.size()));
        const size_t before = viewer.curve().data().points.size();
        whenModal(
            [] {
                return QApplication::activeModalWidget()->objectName() == QLatin1String("TfrmMegj")
                           ? QApplication::activeModalWidget()
                           : nullptr;
            },
            [] {
                QWidget* dialog = QApplication::activeModalWidget();
                child<QCheckBox>(dialog, "chkErveny")->setChecked(true);
                child<QPushButton>(dialog, "btnOk")->click();
            });
        emit list->itemActivated(list->item(2)); // the second reading of the first day
        QVERIFY(!viewer.viewed().list().entries[2].valid);
        viewer.showPage(TVizsDayMegj::tsNyomas);
        QCOMPARE(viewer.curve().data().points.size(), before - 1);
        viewer.hide();
    }

    void plusQueuesThePageOnViewAndTheWorkingFileGoesWhenTheViewerCloses() {
        ViewerFixture f;
        QList<PrintQueueKind> previewed;
        ViewerHooks hooks;
        hooks.previewQueue = [&](const ViewedExamination&, PrintQueueKind kind, bool) {
            previewed << kind;
        };
        TVizsDayMegj viewer(*f.session, *f.data, hooks);
        QVERIFY(viewer.begin(f.exam));
        viewer.showPage(TVizsDayMegj::tsKorelacios);
        child<QPushButton>(&viewer, "btnKGPrint")->click();
        QCOMPARE(f.dialogs.messageTexts().last(), QStringLiteral("The print queue is empty."));
        QVERIFY(previewed.isEmpty());

        choose(child<QComboBox>(&viewer, "KorIdo"), 2);
        child<QPushButton>(&viewer, "btnKGPlus")->click();
        child<QCheckBox>(&viewer, "chMAP")->setChecked(true);
        child<QPushButton>(&viewer, "btnVGPlus")->click();
        viewer.showPage(TVizsDayMegj::tsHisztogram);
        child<QComboBox>(&viewer, "HisztGorbe")->setCurrentIndex(3);
        emit child<QComboBox>(&viewer, "HisztGorbe")->activated(3);
        child<QPushButton>(&viewer, "btnHGPlus")->click();

        const PrintQueues queued = loadPrintQueues(*f.data);
        const ViewedExamination& v = viewer.viewed();
        QCOMPARE(queued.correlations,
                 (std::vector<CorrelationPage>{
                     {f.exam, v.shownFrom(), v.shownTo(), AnalysisPeriod::Asleep}}));
        QCOMPARE(queued.curves.size(), 1u);
        QVERIFY(queued.curves[0].options.map);
        QCOMPARE(queued.curves[0].period, AnalysisPeriod::Asleep);
        QCOMPARE(queued.histograms[0].quantity, HistogramQuantity::Pulse);
        // The working file holds the same pages, in the order they were queued.
        const ViewerWorkingFile& file = viewer.workingFile();
        QVERIFY(QFile::exists(file.path()));
        QCOMPARE(file.read(), queued);

        viewer.showPage(TVizsDayMegj::tsKorelacios);
        child<QPushButton>(&viewer, "btnKGPrint")->click();
        QCOMPARE(previewed, QList<PrintQueueKind>{PrintQueueKind::Correlation});
        viewer.accept();
        QVERIFY(!QFile::exists(file.path()));
        // Closing remembers the physician's curve options.
        QVERIFY(physicianViewerOptions(*f.data, f.doctor).map);
    }

    void theStatisticsPageShowsTheEnginesFiguresAndEmptiesWithoutData() {
        ViewerFixture f;
        TVizsDayMegj viewer(*f.session, *f.data);
        QVERIFY(viewer.begin(f.exam));
        viewer.showPage(TVizsDayMegj::tsStatisz);
        const StatisticsResult expected = viewer.viewed().statistics();
        QCOMPARE(child<QLineEdit>(&viewer, "eaSys")->text(),
                 QString::asprintf("%3d", expected.mean.sys));
        QCOMPARE(child<QLineEdit>(&viewer, "emaxSys")->toolTip(),
                 dayCountText(*expected.max.sys.time, QStringLiteral("dd/MM/yyyy HH:mm")));
        QVERIFY(!child<QLineEdit>(&viewer, "ediSys")->text().isEmpty());
        QVERIFY(child<QPushButton>(&viewer, "btnSTPlus")->isEnabled());
        // No special readings: the special period has no data.
        choose(child<QComboBox>(&viewer, "statIdo"), 3);
        QVERIFY(child<QLineEdit>(&viewer, "eaSys")->text().isEmpty());
        QVERIFY(child<QLineEdit>(&viewer, "emaxSys")->toolTip().isEmpty());
        QVERIFY(!child<QPushButton>(&viewer, "btnSTPlus")->isEnabled());
    }

    void summaryAndDataExport() {
        ViewerFixture f;
        TVizsDayMegj viewer(*f.session, *f.data);
        QVERIFY(viewer.begin(f.exam));
        // 48 readings, an event, a failed reading: 1 failed of 49 attempts is 2 %.
        QCOMPARE(child<QLabel>(&viewer, "lbSummValue1")->text(), QStringLiteral("50"));
        QCOMPARE(child<QLabel>(&viewer, "lbSummValue2")->text(), QStringLiteral("48"));
        QCOMPARE(child<QLabel>(&viewer, "lbSummValue5")->text(), QStringLiteral("1"));
        QCOMPARE(child<QLabel>(&viewer, "lbErrInfo")->text(), QStringLiteral("2 %"));

        const QString path = f.home.path() + QStringLiteral("/export");
        f.dialogs.fileAnswers << path;
        child<QPushButton>(&viewer, "btnDataExp")->click();
        QFile file(path + QStringLiteral(".txt"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
        QCOMPARE(lines[0], QStringLiteral("Physician data:"));
        QCOMPARE(lines[1], QStringLiteral("Name: Szabó  Éva"));
        QCOMPARE(lines[8], QStringLiteral("Name: Kiss  Anna"));
        QCOMPARE(lines[13], QStringLiteral("Date\tTime\tSys\tDia\tPulse"));
        QCOMPARE(lines[14], QStringLiteral("20/08/2025\t09:00\t138\t86\t76"));
        QCOMPARE(lines.size(), 14 + 48 + 1); // the readings with a systolic value, a last break
        QCOMPARE(f.dialogs.messageTexts().last(), QStringLiteral("The data have been exported."));

        f.dialogs.fileAnswers << f.home.path() + QStringLiteral("/no/such/folder/x.txt");
        child<QPushButton>(&viewer, "btnDataExp")->click();
        QVERIFY(f.dialogs.messageTexts().last().startsWith(
            QStringLiteral("The data could not be exported")));
    }

    void movingTheSleepStartMakesHalfPastTenAwakeEverywhere() {
        ViewerFixture f;
        ScriptedTimeEditor editor;
        TVizsDayMegj viewer(*f.session, *f.data, ViewerHooks{editor.hook()});
        QVERIFY(viewer.begin(f.exam));
        const double sleepStart = viewer.viewed().dayPeriods()[1].time;
        editor.answer = [sleepStart](const TimeEditRequest& request) {
            return request.value == sleepStart ? std::optional(sleepStart + kHour) : std::nullopt;
        };
        viewer.show();
        whenModal(
            [] {
                QWidget* modal = QApplication::activeModalWidget();
                return modal && modal->objectName() == QLatin1String("TNapsz") ? modal : nullptr;
            },
            [] {
                QWidget* dialog = QApplication::activeModalWidget();
                child<QPushButton>(dialog, "s2")->click();
                child<QPushButton>(dialog, "btnOk")->click();
            });
        child<QPushButton>(&viewer, "btnNapsz")->click();
        QCOMPARE(editor.requests.size(), 1);
        QCOMPARE(editor.requests[0].label, QStringLiteral("Asleep period starts"));
        const double halfPastTen = toDayCount(august(20, 22, 30));
        for (const MeasurementSample& s : viewer.viewed().series().samples)
            if (s.time == halfPastTen)
                QVERIFY(s.awake);
        for (const MeasurementListEntry& e : viewer.viewed().list().entries)
            if (!e.dateHeader && e.timeOfDay == QLatin1String("22:30"))
                QVERIFY(e.awake);
        // The first switch in view is that sleep start, an hour later.
        QCOMPARE(viewer.curve().data().switches[0].time, sleepStart + kHour);
        viewer.hide();
    }

    void theConclusionIsEditedOnlyAfterEditConclusionAndKeepsItsDateStamp() {
        ViewerFixture f;
        TVizsDayMegj viewer(*f.session, *f.data);
        QVERIFY(viewer.begin(f.exam));
        viewer.applyBrand(QStringLiteral("ZENT"));
        viewer.show();
        QVERIFY(QTest::qWaitForWindowExposed(&viewer));
        viewer.activateWindow();
        viewer.showPage(TVizsDayMegj::tsConc);
        auto* memo = child<QWidget>(&viewer, "dbmConc");
        QVERIFY(!memo->isEnabled());
        child<QPushButton>(&viewer, "btnDiag2")->click();
        QVERIFY(memo->isEnabled());
        QTRY_VERIFY(memo->hasFocus());
        QTest::keyClicks(memo, QStringLiteral("Sustained hypertension."));
        child<QPushButton>(&viewer, "btnSave")->click();
        QVERIFY(!memo->isEnabled());
        const QString stored = f.data->locateKey(u"Beteg", f.patient)->text(u"Megjegyzes");
        const QString stamp = QChar(0x00A0) +
                              QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")) +
                              QLatin1Char(':');
        QVERIFY2(stored.startsWith(stamp), qPrintable(stored));
        QVERIFY(stored.endsWith(QStringLiteral("Sustained hypertension.")));

        // Cancel drops an edit; a stamp left unused goes with it.
        child<QPushButton>(&viewer, "btnDiag2")->click();
        QTRY_VERIFY(memo->hasFocus());
        QTest::keyClicks(memo, QStringLiteral(" More."));
        child<QPushButton>(&viewer, "btnCancel")->click();
        QCOMPARE(f.data->locateKey(u"Beteg", f.patient)->text(u"Megjegyzes"), stored);
        viewer.hide();
    }

    void theInterpretationPageReadsTheWholeExaminationByTheConfiguredGuideline() {
        ViewerFixture f;
        TVizsDayMegj viewer(*f.session, *f.data);
        QVERIFY(viewer.begin(f.exam));
        QVERIFY(viewer.isPageShown(TVizsDayMegj::tsInterp));
        // A segment of the viewer does not change the reading of the whole examination.
        child<QRadioButton>(&viewer, "rbSegment")->click();
        viewer.showPage(TVizsDayMegj::tsInterp);
        const auto expected = interpretExamination(*f.data, f.exam, Guideline::Esh2023);
        QVERIFY(expected);
        const auto text = [&viewer](const char* name) {
            return child<QLabel>(&viewer, name)->text();
        };
        QVERIFY(text("eiMean24")
                    .startsWith(QString::number(*expected->twentyFourHours.sys, 'f', 1) +
                                QLatin1Char('/')));
        QCOMPARE(text("eiDippingClass"), plainWords(*expected->dippingClass).english);
        // A reading every half hour where the schedule asked for one every quarter while awake.
        QVERIFY(text("eiQuality").contains(plainWords(QualityReason::LowValidShare).english));
        QVERIFY(text("eiReadings").startsWith(QStringLiteral("48 valid of 79 expected")));
        QCOMPARE(text("eiHours"), QStringLiteral("15.5 h / 8.0 h"));
        // No office readings: the office lines have no data.
        QCOMPARE(text("eiOfficeMean"), kNoValue);
        QCOMPARE(text("eiPhenotype"), kNoValue);
        QCOMPARE(text("eiOfficeSystolic"), kNoValue);
        QVERIFY(child<QGroupBox>(&viewer, "gbHypertension")
                    ->title()
                    .contains(QStringLiteral("ESH 2023")));

        QVERIFY(f.session->settings.write(QStringLiteral("ANALYSIS"), QStringLiteral("Guideline"),
                                          QStringLiteral("ACCAHA2017")));
        viewer.showPage(TVizsDayMegj::tsStatisz);
        viewer.showPage(TVizsDayMegj::tsInterp);
        QVERIFY(child<QGroupBox>(&viewer, "gbHypertension")
                    ->title()
                    .contains(QStringLiteral("ACC/AHA 2017")));
    }

    void theSideBySideWindowShowsThePatientsExaminationsOldestFirst() {
        ViewerFixture f;
        // An earlier examination of the same patient that recorded nothing.
        ExaminationBuilder(*f.data).examination(f.doctor, f.patient, august(6, 9));
        TVizsDayMegj viewer(*f.session, *f.data);
        QVERIFY(viewer.begin(f.exam));
        viewer.showPage(TVizsDayMegj::tsInterp);
        bool shown = false;
        whenModal(
            [] {
                QWidget* modal = QApplication::activeModalWidget();
                return modal && modal->objectName() == QLatin1String("ExaminationComparison")
                           ? modal
                           : nullptr;
            },
            [&shown] {
                auto* window =
                    qobject_cast<ExaminationComparisonWindow*>(QApplication::activeModalWidget());
                QTableWidget* table = window->table();
                const auto cell = [table](int row, int column) {
                    return table->item(row, column)->text();
                };
                shown = table->rowCount() == 2 &&
                        cell(0, ComparisonTable::Date) == QStringLiteral("06/08/2025") &&
                        cell(0, ComparisonTable::Quality) == QStringLiteral("Insufficient") &&
                        cell(0, ComparisonTable::TwentyFourHours) == kNoValue &&
                        cell(0, ComparisonTable::Dipping) == kNoValue &&
                        cell(1, ComparisonTable::Date) == QStringLiteral("20/08/2025") &&
                        cell(1, ComparisonTable::Dipping) == QStringLiteral("Dipper") &&
                        table->horizontalHeaderItem(ComparisonTable::GuidelineClass)->text() ==
                            QStringLiteral("Class by ESH 2023") &&
                        // The empty examination leaves a gap, not a zero, in every series.
                        window->chart().series(0).count() == 1 &&
                        !child<QPushButton>(window, "btnPrint")->isEnabled();
                child<QPushButton>(window, "btnClose")->click();
            });
        child<QPushButton>(&viewer, "btnSideBySide")->click();
        QVERIFY(shown);
        QVERIFY(f.dialogs.messageTexts().isEmpty());
    }

    void theSideBySidePrintHandsOverTheRowsShown() {
        ViewerFixture f;
        auto rows = compareExaminations(*f.data, f.patient, Guideline::AccAha2017);
        QVERIFY(rows);
        std::vector<ComparisonRow> printed;
        ExaminationComparisonWindow window(
            *f.session, *rows,
            [&printed](const std::vector<ComparisonRow>& shown) { printed = shown; });
        QVERIFY(window.table()
                    ->horizontalHeaderItem(ComparisonTable::GuidelineClass)
                    ->text()
                    .contains(QStringLiteral("ACC/AHA 2017")));
        child<QPushButton>(&window, "btnPrint")->click();
        QCOMPARE(printed.size(), size_t(1));
        QCOMPARE(printed[0].vizsAz, f.exam);

        ExaminationComparisonWindow nothing(*f.session, {},
                                            [](const std::vector<ComparisonRow>&) {});
        QVERIFY(!child<QPushButton>(&nothing, "btnPrint")->isEnabled());
        QCOMPARE(nothing.table()->rowCount(), 0);
    }

    void theTimeEditorStepsOnlyWithinItsBounds() {
        ViewerFixture f;
        const auto editor = interDayTimeEditor(*f.session);
        const double start = toDayCount(august(20, 9));
        const auto interDay = [] {
            QWidget* modal = QApplication::activeModalWidget();
            return modal && modal->objectName() == QLatin1String("InterDay") ? modal : nullptr;
        };
        // An hour up is beyond the bound half an hour on; a minute up twice is not.
        whenModal(interDay, [] {
            auto* dialog = static_cast<InterDay*>(QApplication::activeModalWidget());
            QCOMPARE(child<QLabel>(dialog, "lblIdo")->text(), QStringLiteral("Segment end"));
            dialog->hourBox()->stepBy(1);
            dialog->minuteBox()->stepBy(2);
            child<QPushButton>(dialog, "btnOK")->click();
        });
        const auto chosen = editor({QStringLiteral("Segment end"), start,
                                    TimeBounds{start - kHour, start + 30 * kMinute}});
        QVERIFY(chosen);
        QCOMPARE(dayCountText(*chosen, QStringLiteral("yyyy-MM-dd HH:mm")),
                 QStringLiteral("2025-08-20 09:02"));
        whenModal(interDay, [] {
            child<QPushButton>(QApplication::activeModalWidget(), "btnCancel")->click();
        });
        QVERIFY(!editor({QString(), start, TimeBounds{start, start + kHour}}));
    }

    void everyPageInThreeLanguages() {
        visitEveryPage([](QWidget* window, const QString& name) { checkCaptions(window, name); });
    }

    // Pictures of every page in each language, for checking the layout by eye; without a folder
    // for them there is nothing to do, and the run says so.
    void picturesOfEveryPage() {
        if (qEnvironmentVariableIsEmpty("DIURNA_SCREENSHOTS"))
            QSKIP("DIURNA_SCREENSHOTS is not set: no pictures to take");
        visitEveryPage(
            [](QWidget* window, const QString& name) { QVERIFY(savePicture(window, name)); });
    }

  private:
    // Shows every page of the viewer (a curve read-out on the pressure page, the segment
    // histogram) and the day-period window in each language, and hands each, shown, to `visit`
    // with a name such as "viewer-Hun-2".
    void visitEveryPage(const std::function<void(QWidget*, const QString&)>& visit) {
        for (const QString& language :
             {QStringLiteral("Eng.msg"), QStringLiteral("Hun.msg"), QStringLiteral("Cze.msg")}) {
            ViewerFixture f(language);
            f.setSpecialInterval(QTime(6, 0), QTime(10, 0));
            ScriptedTimeEditor editor;
            ViewerHooks hooks;
            hooks.editTime = editor.hook();
            hooks.previewQueue = [](const ViewedExamination&, PrintQueueKind, bool) {};
            hooks.removeQueuedPage = [](const ViewedExamination&, PrintQueueKind) {};
            TVizsDayMegj viewer(*f.session, *f.data, hooks);
            QVERIFY(viewer.begin(f.exam));
            viewer.applyBrand(QStringLiteral("ZENT"));
            child<QCheckBox>(&viewer, "chBMegj")->setChecked(true);
            viewer.show();
            QVERIFY(QTest::qWaitForWindowExposed(&viewer));
            const QString base = QFileInfo(language).baseName();
            for (int page = 0; page < TVizsDayMegj::PageCount; ++page) {
                viewer.showPage(static_cast<TVizsDayMegj::Page>(page));
                if (page == TVizsDayMegj::tsNyomas) {
                    auto* view = child<ChartView>(&viewer, "chVGorbe");
                    const PlotMapping m = viewer.curve().chart().mapping();
                    emit view->pressed(
                        QPointF(m.xPixel(viewer.viewed().series().samples[10].time), 100));
                    QVERIFY(viewer.curve().readout());
                }
                QCoreApplication::processEvents();
                visit(&viewer, QStringLiteral("viewer-%1-%2").arg(base).arg(page));
            }
            child<QRadioButton>(&viewer, "rbSegment")->click();
            viewer.showPage(TVizsDayMegj::tsHisztogram);
            QCoreApplication::processEvents();
            visit(&viewer, QStringLiteral("viewer-%1-segment").arg(base));
            viewer.hide();

            TNapsz napsz(*f.session, *f.data, editor.hook(), nullptr);
            QVERIFY(napsz.begin(f.exam));
            napsz.show();
            QVERIFY(QTest::qWaitForWindowExposed(&napsz));
            visit(&napsz, QStringLiteral("TNapsz-%1").arg(base));
            napsz.hide();
        }
    }
};

DIURNA_WINDOW_TEST_MAIN(ViewerWindowTest)
#include "ViewerWindowTest.moc"
