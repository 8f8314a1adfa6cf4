// The comment dialog and the threshold dialog on a real SQLite database with the scripted
// Dialogs, in English, Hungarian and Czech.

#include "ExaminationBuilder.h"
#include "ScriptedDialogs.h"
#include "TestSession.h"
#include "WindowTestMain.h"
#include "analysis/EventCode.h"
#include "analysis/MeasurementList.h"
#include "analysis/SeriesReader.h"
#include "analysis/StatisticsEngine.h"
#include "analysis/ui/THatErt.h"
#include "analysis/ui/TfrmMegj.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTimer>
#include <initializer_list>

using namespace diurna;
using namespace diurna::test;

namespace {

// A clinic with one examination in the given language: two measurements, a failed one and a
// patient event.
struct AnalysisFixture {
    explicit AnalysisFixture(const QString& language = QStringLiteral("Eng.msg"))
        : session(makeSession(home, language)) {
        auto opened = TDMVesp::open(home.home(), session->settings.values());
        if (!opened)
            qFatal("%s", qPrintable(opened.error()));
        data = std::move(*opened);
        ExaminationBuilder build(*data);
        doctor = build.physician();
        exam = build.examination(doctor, build.patient(doctor), august(20, 9));
        build.measurement(august(20, 10, 0), 120, 80, 70);
        high = build.measurement(august(20, 10, 15), 190, 110, 95);
        failed = build.eventRow(august(20, 10, 20), EventCode::FailedAutomatic, 31);
        event = build.eventRow(august(20, 10, 25), EventCode::PatientEvent);
        texts = measurementListTexts(*session);
        list = LoadMeasurementList(*data, exam, texts);
        series = LoadAnalysisSeries(*data, exam);
    }

    MeasurementListEntry& entry(int meresSzam) {
        for (MeasurementListEntry& e : list.entries) {
            if (!e.dateHeader && e.serial.toInt() == meresSzam)
                return e;
        }
        qFatal("no line %d", meresSzam);
    }
    Row stored(int meresSzam) const {
        return *data->locate(u"MerErtek", {{QStringLiteral("VizsAz"), exam},
                                           {QStringLiteral("MeresSzam"), meresSzam}});
    }

    TestHome home;
    std::unique_ptr<Session> session;
    std::unique_ptr<TDMVesp> data;
    ScriptedDialogs dialogs;
    int doctor = 0, exam = 0, high = 0, failed = 0, event = 0;
    MeasurementListTexts texts;
    MeasurementList list;
    AnalysisSeries series;
};

template <typename T = QWidget> T* child(const QWidget* window, const char* name) {
    T* found = window->findChild<T*>(QLatin1String(name));
    if (!found)
        qFatal("no %s in %s", name, qPrintable(window->objectName()));
    return found;
}

// Runs `step` once the window is the active modal window (inside its exec()).
void whenModal(QWidget* window, std::function<void()> step) {
    auto* timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, window, step = std::move(step)] {
        if (QApplication::activeModalWidget() != window)
            return;
        timer->stop();
        timer->deleteLater();
        step();
    });
    timer->start();
}

// With DIURNA_SCREENSHOTS=DIR a picture of the window goes there, for checking its layout by eye.
bool savePicture(QWidget* window, const QString& language) {
    const QString dir = qEnvironmentVariable("DIURNA_SCREENSHOTS");
    QDir().mkpath(dir);
    return window->grab().save(dir + QLatin1Char('/') + window->objectName() + QLatin1Char('-') +
                               QFileInfo(language).baseName() + QStringLiteral(".png"));
}

// Every caption of the window is shown whole: no label, button or box is narrower than its
// text needs, and no two share a mnemonic.
void checkCaptions(QWidget* window, const QString& language) {
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QSet<QChar> mnemonics;
    const auto mnemonicOf = [](const QString& text) {
        const qsizetype at = text.indexOf(QRegularExpression(QStringLiteral("&[^&]")));
        return at < 0 ? QChar() : text.at(at + 1).toLower();
    };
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
        QVERIFY2(
            w->width() >= w->minimumSizeHint().width(),
            qPrintable(language + QStringLiteral(": ") + text + QStringLiteral(" is clipped")));
        const QChar key = mnemonicOf(text);
        if (key.isNull())
            continue;
        QVERIFY2(!mnemonics.contains(key), qPrintable(language + QStringLiteral(": ") + text));
        mnemonics.insert(key);
    }
    window->hide();
}

} // namespace

class AnalysisWindowsTest : public QObject {
    Q_OBJECT

  private slots:
    void commentAndValidityAreStoredAndTheSeriesFollowsAtOnce() {
        AnalysisFixture f;
        TfrmMegj window(*f.session, *f.data);
        QSignalSpy edited(&window, &TfrmMegj::measurementEdited);
        MeasurementListEntry& line = f.entry(f.high);
        whenModal(&window, [&] {
            QCOMPARE(window.windowTitle(), QStringLiteral("Measurement #%1").arg(f.high));
            QCOMPARE(child<QLineEdit>(&window, "txtIdo")->text(),
                     QStringLiteral("20/08/2025 10:15"));
            auto* comment = child<QLineEdit>(&window, "txtMegj");
            QCOMPARE(window.focusWidget(), comment);
            QTest::keyClicks(comment, QStringLiteral("cuff slipped, repeated by the nurse"));
            QCOMPARE(comment->text(), QStringLiteral("cuff slipped, repeated by the "));
            QTest::keyClick(comment, Qt::Key_Tab);
            auto* invalid = child<QCheckBox>(&window, "chkErveny");
            QCOMPARE(window.focusWidget(), invalid);
            QTest::keyClick(invalid, Qt::Key_Space);
            QVERIFY(invalid->isChecked());
            QTest::keyClick(comment, Qt::Key_Return);
        });
        QCOMPARE(window.showModal(f.exam, line, f.series), int(QDialog::Accepted));
        QCOMPARE(edited.count(), 1);
        QVERIFY(!f.stored(f.high).flag(u"Ervenyes"));
        QCOMPARE(f.stored(f.high).text(u"Megjegyzes"),
                 QStringLiteral("cuff slipped, repeated by the "));
        QVERIFY(!line.valid);
        QVERIFY(!f.series.samples[1].valid);
        QCOMPARE(ComputeStatistics(f.series, {}, AnalysisPeriod::All, {}).max.sys.value, 120);

        // Opened again, the box shows the stored state; Escape changes nothing.
        whenModal(&window, [&] {
            QVERIFY(child<QCheckBox>(&window, "chkErveny")->isChecked());
            child<QLineEdit>(&window, "txtMegj")->setText(QStringLiteral("other"));
            QTest::keyClick(&window, Qt::Key_Escape);
        });
        QCOMPARE(window.showModal(f.exam, line, f.series), int(QDialog::Rejected));
        QCOMPARE(f.stored(f.high).text(u"Megjegyzes"),
                 QStringLiteral("cuff slipped, repeated by the "));
        QCOMPARE(edited.count(), 1);
    }

    void failedMeasurementsAndPlainEventsOpenReadOnly() {
        AnalysisFixture f;
        TfrmMegj window(*f.session, *f.data);
        for (int line : {f.failed, f.event}) {
            MeasurementListEntry& entry = f.entry(line);
            whenModal(&window, [&] {
                QVERIFY(window.isReadOnly());
                auto* comment = child<QLineEdit>(&window, "txtMegj");
                QVERIFY(!comment->isEnabled());
                QCOMPARE(comment->text(), entry.comment);
                auto* invalid = child<QCheckBox>(&window, "chkErveny");
                QVERIFY(!invalid->isEnabled());
                QVERIFY(!invalid->isChecked());
                QCOMPARE(child<QLineEdit>(&window, "txtIdo")->text(),
                         entry.date + QLatin1Char(' ') + entry.timeOfDay);
                child<QAbstractButton>(&window, "btnOk")->click();
            });
            QCOMPARE(window.showModal(f.exam, entry, f.series), int(QDialog::Accepted));
            QVERIFY(f.stored(line).flag(u"Ervenyes"));
        }
        QCOMPARE(f.entry(f.failed).comment, f.session->texts.message(346) + QStringLiteral(" (A)"));
        // The next editable line is editable again.
        MeasurementListEntry& editable = f.entry(f.high);
        whenModal(&window, [&] {
            QVERIFY(child<QLineEdit>(&window, "txtMegj")->isEnabled());
            QVERIFY(child<QCheckBox>(&window, "chkErveny")->isEnabled());
            window.reject();
        });
        window.showModal(f.exam, editable, f.series);
    }

    void aLineWhoseRowIsGoneSaysSo() {
        AnalysisFixture f;
        TfrmMegj window(*f.session, *f.data);
        f.data->removeWhere(u"MerErtek", {{QStringLiteral("MeresSzam"), f.high}});
        QCOMPARE(window.showModal(f.exam, f.entry(f.high), f.series), int(QDialog::Rejected));
        QCOMPARE(f.dialogs.messageTexts(),
                 QStringList{QStringLiteral("This measurement is no longer in the database.")});
    }

    void thresholdsAreEditedThreeDigitsAtATime() {
        AnalysisFixture f;
        storePhysicianThresholds(*f.data, f.doctor, {135, 85, 120, 75});
        THatErt window(*f.session, *f.data);
        QSignalSpy changed(&window, &THatErt::thresholdsChanged);
        whenModal(&window, [&] {
            QCOMPARE(window.windowTitle(), f.session->texts.message(200));
            auto* sysAkt = child<QLineEdit>(&window, "txtSysAkt");
            QCOMPARE(window.focusWidget(), sysAkt);
            QCOMPARE(child<QLabel>(&window, "lblMapAkt")->text(), QStringLiteral("102"));
            QCOMPARE(child<QLabel>(&window, "lblMapPasz")->text(), QStringLiteral("90"));
            QTest::keyClicks(sysAkt, QStringLiteral("14x05"));
            QCOMPARE(sysAkt->text(), QStringLiteral("140"));
            QTest::keyClick(sysAkt, Qt::Key_Tab);
            auto* diaAkt = child<QLineEdit>(&window, "txtDiaAkt");
            QCOMPARE(window.focusWidget(), diaAkt);
            diaAkt->selectAll();
            QTest::keyClicks(diaAkt, QStringLiteral("90"));
            QCOMPARE(child<QLabel>(&window, "lblMapAkt")->text(), QStringLiteral("107"));
            QTest::keyClick(diaAkt, Qt::Key_Tab);
            QCOMPARE(window.focusWidget(), child<QLineEdit>(&window, "txtSysPasz"));
            QTest::keyClick(diaAkt, Qt::Key_Return);
        });
        QCOMPARE(window.showModal(f.doctor), int(QDialog::Accepted));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(physicianThresholds(*f.data, f.doctor), (ThresholdSet{140, 90, 120, 75}));
    }

    void anEmptyThresholdIsAskedForAndCancelKeepsTheStoredOnes() {
        AnalysisFixture f;
        THatErt window(*f.session, *f.data);
        whenModal(&window, [&] {
            auto* diaPasz = child<QLineEdit>(&window, "txtDiaPasz");
            diaPasz->clear();
            QVERIFY(child<QLabel>(&window, "lblMapPasz")->text().isEmpty());
            child<QAbstractButton>(&window, "btnOk")->click();
            QCOMPARE(f.dialogs.messageTexts(),
                     QStringList{QStringLiteral("Please enter all four thresholds.")});
            QCOMPARE(window.focusWidget(), diaPasz);
            QVERIFY(window.isVisible());
            child<QAbstractButton>(&window, "btnCancel")->click();
        });
        QCOMPARE(window.showModal(f.doctor), int(QDialog::Rejected));
        QCOMPARE(f.data->count(u"OrvBeallit"), 0);
    }

    void captionsFitInEveryLanguage() {
        for (const QString& language :
             {QStringLiteral("Eng.msg"), QStringLiteral("Hun.msg"), QStringLiteral("Cze.msg")}) {
            AnalysisFixture f(language);
            TfrmMegj comment(*f.session, *f.data);
            QVERIFY(comment.begin(f.exam, f.entry(f.high), f.series));
            checkCaptions(&comment, language);
            THatErt thresholds(*f.session, *f.data);
            thresholds.begin(f.doctor);
            checkCaptions(&thresholds, language);
            QCOMPARE(child<QCheckBox>(&comment, "chkErveny")->text().remove(QLatin1Char('&')),
                     f.session->texts.message(9));
        }
    }

    // Pictures of both windows in each language, for checking their layout by eye; without a
    // folder for them there is nothing to do, and the run says so.
    void picturesOfTheWindows() {
        if (qEnvironmentVariableIsEmpty("DIURNA_SCREENSHOTS"))
            QSKIP("DIURNA_SCREENSHOTS is not set: no pictures to take");
        for (const QString& language :
             {QStringLiteral("Eng.msg"), QStringLiteral("Hun.msg"), QStringLiteral("Cze.msg")}) {
            AnalysisFixture f(language);
            TfrmMegj comment(*f.session, *f.data);
            QVERIFY(comment.begin(f.exam, f.entry(f.high), f.series));
            THatErt thresholds(*f.session, *f.data);
            thresholds.begin(f.doctor);
            for (QWidget* window : std::initializer_list<QWidget*>{&comment, &thresholds}) {
                window->show();
                QVERIFY(QTest::qWaitForWindowExposed(window));
                QVERIFY(savePicture(window, language));
                window->hide();
            }
        }
    }
};

DIURNA_WINDOW_TEST_MAIN(AnalysisWindowsTest)
#include "AnalysisWindowsTest.moc"
