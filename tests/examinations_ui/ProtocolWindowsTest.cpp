// The protocol set-up window and its dialogs with the real data module on SQLite, the scripted
// Dialogs, and the monitor simulator on a pseudo-terminal behind the configured port.

#include "MonitorState.h"
#include "ScriptedDialogs.h"
#include "SimulatorProcess.h"
#include "SkippingClock.h"
#include "TestSession.h"
#include "WindowTestMain.h"
#include "database/DataModule.h"
#include "device/SerialLinkOpener.h"
#include "examinations/ExaminationReservation.h"
#include "examinations/PeriodTimes.h"
#include "examinations/ReservationLocks.h"
#include "examinations/ui/DayIdok.h"
#include "examinations/ui/InterDay.h"
#include "examinations/ui/ProtocolNumberBox.h"
#include "examinations/ui/SettingsTransfer.h"
#include "examinations/ui/StartIdoB.h"
#include "examinations/ui/StepBox.h"
#include "examinations/ui/TervDay.h"
#include "examinations/ui/TervDayUj.h"
#include "frame/WallClock.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>

using namespace diurna;

namespace {

// A control of the window itself by its object name (the dialogs it owns have controls of the
// same names).
template <typename T = QWidget> T* child(const QWidget* window, const char* name) {
    // Takes the first control of that name whose top-level window is this window, skipping the
    // controls of owned dialogs; qFatal stops the run when none is found.
    for (T* found : window->findChildren<T*>(QLatin1String(name)))
        if (found->window() == window)
            return found;
    qFatal("no %s in %s", name, qPrintable(window->objectName()));
}

// Reads a field as the window shows it: a ProtocolNumberBox of that name gives its value(), and
// any other field is read as a QLineEdit's text.
QString text(const QWidget* window, const char* field) {
    for (auto* box : window->findChildren<ProtocolNumberBox*>(QLatin1String(field)))
        if (box->window() == window)
            return box->value();
    return child<QLineEdit>(window, field)->text();
}

// Runs `step` as soon as a modal window of that name is up (inside its exec()).
void whenModal(const char* name, std::function<void(QWidget*)> step) {
    // Polls every 5 ms from inside the modal window's exec(), so it must be set up before the call
    // that opens the window.
    auto* timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, name, step = std::move(step)] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || modal->objectName() != QLatin1String(name))
            return;
        timer->stop();
        timer->deleteLater();
        // The step runs once; the timer is already stopped and deleted.
        step(modal);
        // A step that failed leaves the window open; the test must not hang on it.
        if (modal->isVisible())
            static_cast<QDialog*>(modal)->reject();
    });
    timer->start();
}

// A practice with one physician and one patient selected, on a fresh home folder.
struct Practice {
    // The physician gets a Pecsetszam, and the patient is posted and selected before the TervDay
    // window is built on the same data and locks.
    explicit Practice(const QString& language = QStringLiteral("Eng.msg"))
        : session(test::makeSession(home, language)) {
        auto opened = TDMVesp::open(home.home(), session->settings.values());
        if (!opened)
            qFatal("%s", qPrintable(opened.error()));
        data = std::move(*opened);
        locks = reservationLocksFor(*data);
        physician = post("VizsOrv", {{"VezetekNev", QStringLiteral("Szabó")},
                                     {"KeresztNev", QStringLiteral("Éva")},
                                     {"Pecsetszam", QStringLiteral("1")}});
        patient = post("Beteg", {{"VizsOrvAz", physician},
                                 {"VezetekNev", QStringLiteral("Kiss")},
                                 {"KeresztNev", QStringLiteral("Anna")}});
        CurrentSelection selection = data->selection();
        selection.vizsOrvAz = physician;
        selection.betegAz = patient;
        data->postSelection(selection);
        // The window reads the time through a function that returns the member now, so a test
        // moves the window's clock by changing p.now.
        window =
            std::make_unique<TervDay>(*session, *data, *locks, ports(), [this] { return now; });
    }

    // Appends a row to the named table, sets each given column, posts the row and returns its key.
    int post(const char* table, const ColumnValues& values) {
        Row row = data->append(QString::fromLatin1(table));
        for (const auto& [column, value] : values)
            row.setValue(column, value);
        data->post(row);
        return row.key();
    }
    // Each call gives a new serial opener and a new skipping clock.
    static TransferPorts ports() {
        return {std::make_shared<SerialLinkOpener>(), std::make_shared<test::SkippingClock>()};
    }
    // The configured port is the simulator's line.
    void monitorOn(const QString& line) {
        QVERIFY(
            session->settings.write(QStringLiteral("DEVICE"), QStringLiteral("PortPattern"), line));
        QVERIFY(session->settings.write(QStringLiteral("DEVICE"), QStringLiteral("COM"), 1));
    }
    // begin() prepares the window and may refuse; only then is the window shown and waited on
    // until exposed, and open() can be called again on the same window.
    bool open() {
        if (!window->begin())
            return false;
        window->show();
        return QTest::qWaitForWindowExposed(window.get());
    }
    // Selects a preset by its position in the list, and the window fills its fields from it.
    void choosePreset(int index) {
        auto* list = child<QTreeWidget>(window.get(), "lbPeriod");
        list->setCurrentItem(list->topLevelItem(index));
    }
    int count(const char* table) const { return data->count(QString::fromLatin1(table)); }

    test::TestHome home;
    std::unique_ptr<Session> session;
    std::unique_ptr<TDMVesp> data;
    std::unique_ptr<ReservationLocks> locks;
    test::ScriptedDialogs dialogs;
    // 21:46:10 on 20 August; four minutes later, rounded up to the minute, gives the 21:51 start
    // the window offers.
    QDateTime now = wallClock(QDate(2025, 8, 20), QTime(21, 46, 10));
    int physician = -1;
    int patient = -1;
    std::unique_ptr<TervDay> window;
};

} // namespace

class ProtocolWindowsTest : public QObject {
    Q_OBJECT

  private slots:
    void openingShowsTheDefaultsOfANewPatientAndPhysician() {
        Practice p;
        QVERIFY(p.open());
        TervDay* w = p.window.get();
        QCOMPARE(text(w, "ePaci"), QStringLiteral("Kiss Anna"));
        QCOMPARE(text(w, "eVizsNev"), QStringLiteral("Examination #1"));
        // 21:46:10 plus four minutes is 21:50:10, rounded up to 21:51.
        QCOMPARE(text(w, "eStartIdo"), QStringLiteral("20/08/2025 21:51"));
        QCOMPARE(text(w, "eAktKez"), QStringLiteral("06:00"));
        QCOMPARE(text(w, "ePaszKez"), QStringLiteral("22:00"));
        auto* list = child<QTreeWidget>(w, "lbPeriod");
        // Opening gives the physician four presets and selects the first, filling the intervals
        // and the length from it.
        QCOMPARE(list->topLevelItemCount(), 4);
        QCOMPARE(list->currentItem()->text(0), QStringLiteral("15/30 (24h)"));
        QCOMPARE(list->currentItem()->text(1), QStringLiteral("Standard 1"));
        QCOMPARE(text(w, "cbAkt"), QStringLiteral("15"));
        QCOMPARE(text(w, "cbPasz"), QStringLiteral("30"));
        QCOMPARE(text(w, "cbVisIdo"), QStringLiteral("24"));
        QVERIFY(!child<QCheckBox>(w, "chbSpec")->isChecked());
        QVERIFY(text(w, "eSpecKez").isEmpty());
        QVERIFY(!child(w, "cbSpec")->isEnabled());
        // Opening has stored one MerTerv row and four Period rows, one per preset.
        QCOMPARE(p.count("MerTerv"), 1);
        QCOMPARE(p.count("Period"), 4);
    }

    void aSpecialPresetAndTheCheckBoxBringTheSpecialPeriodBack() {
        Practice p;
        QVERIFY(p.open());
        TervDay* w = p.window.get();
        p.choosePreset(2); // 30/60/15
        auto* special = child<QCheckBox>(w, "chbSpec");
        // Choosing this preset ticks the special box and fills the special start, end and
        // interval.
        QVERIFY(special->isChecked());
        QCOMPARE(text(w, "eSpecKez"), QStringLiteral("06:00"));
        QCOMPARE(text(w, "eSpecVeg"), QStringLiteral("10:00"));
        QCOMPARE(text(w, "cbSpec"), QStringLiteral("15"));
        QVERIFY(child(w, "btnSpec1")->isEnabled());

        // Unticking empties the special fields and disables their buttons; ticking again brings
        // back the preset's end of 10:00 and interval of 15.
        special->click();
        QVERIFY(!special->isChecked());
        QVERIFY(text(w, "eSpecKez").isEmpty() && text(w, "cbSpec").isEmpty());
        QVERIFY(!child(w, "btnSpec2")->isEnabled());
        special->click();
        QCOMPARE(text(w, "eSpecVeg"), QStringLiteral("10:00"));
        QCOMPARE(text(w, "cbSpec"), QStringLiteral("15"));

        // No preset chosen: the intervals and the length are empty.
        child<QTreeWidget>(w, "lbPeriod")->clearSelection();
        QVERIFY(text(w, "cbAkt").isEmpty() && text(w, "cbVisIdo").isEmpty());
    }

    // Each row names a field, the keys typed one by one and the value the field must show.
    void intervalFieldsFollowTheTypingRules_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("shown");
        QTest::newRow("1") << "cbAkt"
                           << "1"
                           << "10";
        QTest::newRow("1 then 5") << "cbAkt"
                                  << "15"
                                  << "15";
        QTest::newRow("12") << "cbPasz"
                            << "12"
                            << "15";
        QTest::newRow("7") << "cbPasz"
                           << "7"
                           << "70";
        QTest::newRow("7 then 5") << "cbAkt"
                                  << "75"
                                  << "80";
        QTest::newRow("95") << "cbAkt"
                            << "95"
                            << "90";
        QTest::newRow("0") << "cbAkt"
                           << "0"
                           << "";
        QTest::newRow("letters") << "cbAkt"
                                 << "ab"
                                 << "";
        QTest::newRow("length 48") << "cbVisIdo"
                                   << "48"
                                   << "48";
        QTest::newRow("length 49") << "cbVisIdo"
                                   << "49"
                                   << "";
        QTest::newRow("length 0") << "cbVisIdo"
                                  << "0"
                                  << "";
    }
    void intervalFieldsFollowTheTypingRules() {
        QFETCH(QString, field);
        QFETCH(QString, keys);
        QFETCH(QString, shown);
        Practice p;
        QVERIFY(p.open());
        // Clears the field by selecting all and pressing Delete, then types each key separately so
        // the typing rule runs after every keystroke: "1" becomes 10 with the second digit open,
        // and a following "5" gives 15.
        auto* box = child<ProtocolNumberBox>(p.window.get(), field.toLatin1().constData());
        box->setFocus();
        box->lineEdit()->selectAll();
        QTest::keyClick(box->lineEdit(), Qt::Key_Delete);
        QTest::keyClicks(box->lineEdit(), keys);
        QCOMPARE(box->value(), shown);
    }

    void typingOneLeavesTheCaretAfterIt() {
        Practice p;
        QVERIFY(p.open());
        auto* box = child<ProtocolNumberBox>(p.window.get(), "cbAkt");
        box->lineEdit()->clear();
        // Typing 1 shows 10 with the caret between the digits and the 0 selected, so the next
        // digit typed replaces the 0.
        QTest::keyClicks(box->lineEdit(), QStringLiteral("1"));
        QCOMPARE(box->value(), QStringLiteral("10"));
        QCOMPARE(box->lineEdit()->cursorPosition(), 1);
        QCOMPARE(box->lineEdit()->selectedText(), QStringLiteral("0"));
    }

    void theStartStaysFourMinutesAheadOnceAMinute() {
        Practice p;
        QVERIFY(p.open());
        TervDay* w = p.window.get();
        QCOMPARE(w->start(), wallClock(QDate(2025, 8, 20), QTime(21, 51)));
        // Ten minutes later it is 21:56:10, and calling the minute timer by hand moves the start
        // to 22:01.
        p.now = p.now.addSecs(10 * 60);
        w->ujIdoTimer();
        QCOMPARE(w->start(), wallClock(QDate(2025, 8, 20), QTime(22, 1)));
        QCOMPARE(text(w, "eStartIdo"), QStringLiteral("20/08/2025 22:01"));

        // A start chosen further ahead is kept; the dialog refuses one too early.
        StartIdoB& dialog = w->startDialog();
        // Set up before the click, the step moves the dialog from 22:01 on the 20th: one day on,
        // two hours back and three minutes back give 19:58 on the 21st.
        whenModal("StartIdoB", [&dialog](QWidget*) {
            dialog.dayBox()->stepBy(1);
            dialog.hourBox()->stepBy(-2);
            dialog.minuteBox()->stepBy(-3);
            QTest::keyClick(&dialog, Qt::Key_Return);
        });
        QTest::mouseClick(child<QPushButton>(w, "btnModosit"), Qt::LeftButton);
        QCOMPARE(w->start(), wallClock(QDate(2025, 8, 21), QTime(19, 58)));
        // Half an hour later, at 22:26:10, the earliest start is 22:31, well before 19:58 on the
        // 21st, so the timer keeps the chosen start.
        p.now = p.now.addSecs(30 * 60);
        w->ujIdoTimer();
        QCOMPARE(w->start(), wallClock(QDate(2025, 8, 21), QTime(19, 58)));

        // Two days back gives 19:58 on the 19th, before the earliest start, and the window ends up
        // on the earliest start, 22:31 on the 20th.
        whenModal("StartIdoB", [&dialog](QWidget*) {
            dialog.dayBox()->stepBy(-2);
            QTest::keyClick(&dialog, Qt::Key_Return);
        });
        QTest::mouseClick(child<QPushButton>(w, "btnModosit"), Qt::LeftButton);
        QCOMPARE(w->start(), wallClock(QDate(2025, 8, 20), QTime(22, 31)));
    }

    void timeOfDayDialogCarriesTheMinuteIntoTheHour() {
        Practice p;
        QVERIFY(p.open());
        TervDay* w = p.window.get();
        // btnSleep opens this dialog for the asleep start, with the title Asleep.
        DayIdok& dialog = w->timeDialog();
        whenModal("DayIdok", [&dialog](QWidget*) {
            QCOMPARE(dialog.windowTitle(), QStringLiteral("Asleep"));
            dialog.minuteBox()->stepBy(-1); // 22:00 → 21:59
            QCOMPARE(child<QLineEdit>(&dialog, "eIdo")->text(), QStringLiteral("21:59"));
            // From 21:59, raising the hour by five stops at 23:59; one more minute wraps the
            // minute to 00 without a carry, giving 23:00.
            dialog.hourBox()->stepBy(5); // stops at 23
            dialog.minuteBox()->stepBy(1);
            QTest::keyClick(&dialog, Qt::Key_Return);
        });
        QTest::mouseClick(child<QPushButton>(w, "btnSleep"), Qt::LeftButton);
        QCOMPARE(text(w, "ePaszKez"), QStringLiteral("23:00"));

        // Cancel leaves the field; the special end's dialog names its field "End".
        p.choosePreset(3);
        whenModal("DayIdok", [&dialog](QWidget*) {
            QCOMPARE(child<QLineEdit>(&dialog, "eIdo")->text(), QStringLiteral("10:00"));
            QCOMPARE(child<QLabel>(&dialog, "lblIdo")->text(), QStringLiteral("End"));
            dialog.hourBox()->stepBy(1);
            QTest::keyClick(&dialog, Qt::Key_Escape);
        });
        QTest::mouseClick(child<QPushButton>(w, "btnSpec2"), Qt::LeftButton);
        QCOMPARE(text(w, "eSpecVeg"), QStringLiteral("10:00"));
    }

    void periodBoundaryDialogStaysWithinItsBounds() {
        Practice p;
        // InterDay is used on its own here, with the protocol window never opened.
        InterDay dialog(*p.session);
        const QDateTime lower = wallClock(QDate(2025, 8, 20), QTime(21, 0));
        const QDateTime upper = wallClock(QDate(2025, 8, 21), QTime(7, 30));
        // Set up before choose(), which blocks in the dialog; the bounds run from 21:00 on the
        // 20th to 07:30 on the 21st.
        whenModal("InterDay", [&dialog](QWidget*) {
            QCOMPARE(child<QLabel>(&dialog, "lblIdo")->text(), QStringLiteral("Asleep until"));
            dialog.hourBox()->stepBy(1); // 07:00 → 08:00 is beyond the bound
            QCOMPARE(dialog.value(), wallClock(QDate(2025, 8, 21), QTime(7, 0)));
            // 07:00 plus 30 minutes reaches the upper bound exactly and is taken; one more minute
            // is refused, so 07:30 stays.
            dialog.minuteBox()->stepBy(30);
            dialog.minuteBox()->stepBy(1);
            QCOMPARE(child<QLineEdit>(&dialog, "eIdo")->text(), QStringLiteral("21/08/2025 07:30"));
            // Three hours back gives 04:30, which Return confirms, and choose() returns it in an
            // optional.
            dialog.hourBox()->stepBy(-3);
            QTest::keyClick(&dialog, Qt::Key_Return);
        });
        const auto chosen = dialog.choose(wallClock(QDate(2025, 8, 21), QTime(7, 0)), lower, upper,
                                          InterDay::Ending::Asleep);
        QCOMPARE(chosen, std::optional<QDateTime>(wallClock(QDate(2025, 8, 21), QTime(4, 30))));
    }

    void presetsAreAddedEditedAndDeletedAfterAsking() {
        Practice p;
        QVERIFY(p.open());
        TervDay* w = p.window.get();
        TervDayUj& dialog = w->presetDialog();
        // Return with an empty awake interval shows a message and puts the focus on the empty box.
        // Typing 2 then gives 20 by the typing rule, and the preset is accepted with a length of
        // 48 and a remark.
        whenModal("TervDayUj", [&dialog, &p](QWidget*) {
            dialog.awakeBox()->setValue(QString());
            QTest::keyClick(&dialog, Qt::Key_Return);
            QCOMPARE(p.dialogs.messageTexts().last(), QStringLiteral("Please enter data!"));
            QCOMPARE(dialog.focusWidget(), dialog.awakeBox());
            QTest::keyClicks(dialog.awakeBox()->lineEdit(), QStringLiteral("2"));
            dialog.lengthBox()->setValue(QStringLiteral("48"));
            dialog.remarkField()->setText(QStringLiteral("Éjszakai"));
            QTest::keyClick(&dialog, Qt::Key_Return);
        });
        QTest::mouseClick(child<QPushButton>(w, "btnUj"), Qt::LeftButton);
        auto* list = child<QTreeWidget>(w, "lbPeriod");
        // The new preset is the fifth line and is selected, and its length is shown in the window.
        QCOMPARE(list->topLevelItemCount(), 5);
        QCOMPARE(list->currentItem()->text(0), QStringLiteral("20/30 (48h)"));
        QCOMPARE(list->currentItem()->text(1), QStringLiteral("Éjszakai"));
        QCOMPARE(text(w, "cbVisIdo"), QStringLiteral("48"));

        // Editing with nothing chosen asks for a choice first.
        list->clearSelection();
        QTest::mouseClick(child<QPushButton>(w, "btnEdit"), Qt::LeftButton);
        QCOMPARE(p.dialogs.messageTexts().last(), QStringLiteral("Please select a pre-set first."));

        // The new preset sits at index 4; answering No keeps its Period row, and Yes deletes both
        // the row and its line.
        p.choosePreset(4);
        p.dialogs.messageAnswers = {DialogResult::No};
        QTest::mouseClick(child<QPushButton>(w, "btnTorol"), Qt::LeftButton);
        QCOMPARE(p.count("Period"), 5);
        p.dialogs.messageAnswers = {DialogResult::Yes};
        QTest::mouseClick(child<QPushButton>(w, "btnTorol"), Qt::LeftButton);
        QCOMPARE(p.count("Period"), 4);
        QCOMPARE(list->topLevelItemCount(), 4);
    }

    // Each row names a field to clear and the control that must then have the focus.
    void missingFieldsSendNothing_data() {
        QTest::addColumn<QString>("clear");
        QTest::addColumn<QString>("focus");
        QTest::newRow("awake interval") << "cbAkt"
                                        << "cbAkt";
        QTest::newRow("length") << "cbVisIdo"
                                << "cbVisIdo";
        QTest::newRow("special interval") << "cbSpec"
                                          << "cbSpec";
    }
    void missingFieldsSendNothing() {
        QFETCH(QString, clear);
        QFETCH(QString, focus);
        Practice p;
        QVERIFY(p.open());
        TervDay* w = p.window.get();
        // Preset 2 has a special period, so emptying cbSpec makes the special interval missing.
        p.choosePreset(2);
        child<ProtocolNumberBox>(w, clear.toLatin1().constData())->setValue(QString());
        // Send with a missing field shows text 247, focuses that field, keeps the window open and
        // stores no examination.
        QTest::mouseClick(child<QPushButton>(w, "btnLekuld"), Qt::LeftButton);
        QCOMPARE(p.dialogs.messageTexts(), QStringList{p.session->text(247, "")});
        QCOMPARE(w->focusWidget()->objectName(), focus);
        QVERIFY(w->isVisible());
        QCOMPARE(p.count("Vizsgalat"), 0);
    }

    void sendProgramsTheMonitorAndOpensTheProgrammedExamination() {
        QTemporaryDir dir;
        const QString line = dir.filePath(QStringLiteral("monitor"));
        // Here the simulator is started before the practice, and its first line is shown if it is
        // not ready.
        test::SimulatorProcess monitor(line, {"--family", "hex"});
        QVERIFY2(monitor.ready(), qPrintable(monitor.firstLine()));
        Practice p;
        p.monitorOn(line);
        QVERIFY(p.open());
        TervDay* w = p.window.get();
        std::vector<ProgrammedExamination> opened;
        // The programmed hook records the examination the window hands on after sending.
        w->setProgrammedHook([&opened](const ProgrammedExamination& e) { opened.push_back(e); });
        // Preset 1 is 10/30 (24h) with the remark Standard 2, which together become the stored
        // plan name.
        p.choosePreset(1);
        QTest::mouseClick(child<QPushButton>(w, "btnLekuld"), Qt::LeftButton);

        // A successful send shows no message, accepts and closes the window, and hands over
        // examination number 1.
        QCOMPARE(p.dialogs.messages.size(), 0);
        QVERIFY(!w->isVisible());
        QCOMPARE(w->result(), int(QDialog::Accepted));
        QCOMPARE(opened.size(), size_t(1));
        QCOMPARE(opened.front().vizsNev, 1);
        const Row exam = *p.data->locateKey(u"Vizsgalat", opened.front().vizsAz);
        QCOMPARE(exam.text(u"MuszTipus"), QStringLiteral("D"));
        QCOMPARE(p.data->locateKey(u"VizsDay", opened.front().vizsAz)->text(u"MerTervNev"),
                 QStringLiteral("10/30 (24h), Standard 2"));
        QCOMPARE(p.count("Napszak"), 6);

        // The next opening offers the same number: the examination was never downloaded.
        QVERIFY(p.open());
        QCOMPARE(text(w, "eVizsNev"), QStringLiteral("Examination #1"));
    }

    void aCancelledTransferLeavesNoRowAndClosesWhatTheMonitorLost() {
        QTemporaryDir dir;
        const QString line = dir.filePath(QStringLiteral("monitor"));
        Practice p;
        p.monitorOn(line);
        // An earlier examination, number 1 in state F, and a stored plan whose AktKez of 0.25 and
        // PaszKez of 0.9 are fractions of a day: 0.9 × 24 hours is 21.6 hours, which is the 21:36
        // the window then shows.
        const int previous = p.post("Vizsgalat", {{"VizsOrvAz", p.physician},
                                                  {"BetegAz", p.patient},
                                                  {"MuszTipus", QStringLiteral("D")},
                                                  {"VizsNev", 1},
                                                  {"VizsTipus", QStringLiteral("F")}});
        p.post("MerTerv",
               {{"BetegAz", p.patient}, {"VizsSzam", 1}, {"AktKez", 0.25}, {"PaszKez", 0.9}});
        // Slow enough that the transfer is still writing the plan when Cancel is pressed.
        test::SimulatorProcess monitor(line, {"--family", "hex", "--baud-throttle", "2400"});
        QVERIFY2(monitor.ready(), qPrintable(monitor.firstLine()));
        QVERIFY(p.open());
        TervDay* w = p.window.get();
        // The earlier examination makes this one number 2.
        QCOMPARE(text(w, "eVizsNev"), QStringLiteral("Examination #2"));
        QCOMPARE(text(w, "ePaszKez"), QStringLiteral("21:36"));
        // Polls every 10 ms for the transfer window and presses Escape once its progress gauge is
        // visible at 3 or more; it is started before the click because Send blocks in the transfer
        // window.
        QTimer poll;
        connect(&poll, &QTimer::timeout, [&poll] {
            QWidget* transfer = QApplication::activeModalWidget();
            if (!transfer || transfer->objectName() != QLatin1String("VS_IOForm"))
                return;
            auto* gauge = transfer->findChild<QProgressBar*>(QStringLiteral("Gaucommtime"));
            if (!gauge->isVisible() || gauge->value() < 3)
                return;
            poll.stop();
            QTest::keyClick(transfer, Qt::Key_Escape);
        });
        poll.start(10);
        QTest::mouseClick(child<QPushButton>(w, "btnLekuld"), Qt::LeftButton);

        // The cancelled transfer gives texts 183 and 234 and keeps the window open. It leaves no
        // examination, VizsDay or Napszak rows for this send, closes the earlier examination to Z
        // and keeps 1 as the patient's last number.
        QCOMPARE(p.dialogs.messageTexts(),
                 (QStringList{p.session->text(183, ""), p.session->text(234, "")}));
        QVERIFY(w->isVisible());
        QCOMPARE(p.count("Vizsgalat"), 1);
        QCOMPARE(p.count("VizsDay") + p.count("Napszak"), 0);
        QCOMPARE(p.data->locateKey(u"Vizsgalat", previous)->text(u"VizsTipus"),
                 QStringLiteral("Z"));
        QCOMPARE(periodTimesOf(*p.data, p.patient).lastNumber, 1);
        // Closed, the previous examination still leaves number 2 for the next one.
        QCOMPARE(text(w, "eVizsNev"), QStringLiteral("Examination #2"));
    }

    void noMonitorShowsTheFailureAndKeepsTheWindow() {
        QTemporaryDir dir;
        Practice p;
        // A path where no file exists, so no monitor answers.
        p.monitorOn(dir.filePath(QStringLiteral("nothing")));
        QVERIFY(p.open());
        QTest::mouseClick(child<QPushButton>(p.window.get(), "btnLekuld"), Qt::LeftButton);
        // Only text 234 is shown, the window stays open, and nothing is stored.
        QCOMPARE(p.dialogs.messageTexts(), QStringList{p.session->text(234, "")});
        QVERIFY(p.window->isVisible());
        QCOMPARE(p.count("Vizsgalat"), 0);
    }

    void anotherWorkstationsSendIsWaitedFor() {
        Practice p;
        QVERIFY(p.open());
        // Another program holds a reservation for the same patient.
        auto other = TDMVesp::open(p.home.home(), p.session->settings.values());
        QVERIFY(other);
        auto otherLocks = reservationLocksFor(**other);
        QVERIFY(std::holds_alternative<Reservation>(
            reserveExamination(**other, *otherLocks, p.physician, p.patient)));
        // Send then reports text 1300 and stores nothing; the one Vizsgalat row is the other
        // program's reservation.
        QTest::mouseClick(child<QPushButton>(p.window.get(), "btnLekuld"), Qt::LeftButton);
        QCOMPARE(p.dialogs.messageTexts(), QStringList{p.session->text(1300, "")});
        QVERIFY(p.session->text(1300, "").startsWith(QStringLiteral("Another workstation")));
        QCOMPARE(p.count("Vizsgalat"), 1);
    }

    void settingsOnlyTransferWritesTheSettingsAndTheMultiplier() {
        QTemporaryDir dir;
        const QString line = dir.filePath(QStringLiteral("monitor"));
        const QString memory = dir.filePath(QStringLiteral("monitor.state"));
        Practice p;
        p.monitorOn(line);
        // The settings are sent first with a multiplier of 5.0, then without it and with a limit
        // of 300.
        MonitorSettings settings;
        settings.cuffType = 0;
        settings.fixedInitialPressure = 160;
        settings.pressureLimit = 170;
        settings.inflationTimeMultiplier = 5.0;
        {
            test::SimulatorProcess monitor(line, {"--family", "hex", "--state", memory});
            QVERIFY(monitor.ready());
            // The third argument is true for the first send and false for the second; both sends
            // succeed with no message.
            QVERIFY(sendSettingsToMonitor(*p.session, settings, true, nullptr, Practice::ports()));
            // Without the multiplier the monitor keeps the factor it has.
            settings.inflationTimeMultiplier.reset();
            settings.pressureLimit = 300;
            QVERIFY(sendSettingsToMonitor(*p.session, settings, false, nullptr, Practice::ports()));
        }
        // The state file, loaded after the simulator process has ended, holds the monitor's flash.
        const auto state = sim::MonitorState::load(memory);
        QVERIFY(state);
        // The second transfer's limit (300, sent as 170) with the factor the first one set.
        const uint8_t* page = state->flash.data() + 6 * 16;
        // Reads the 16-byte block at offset 96: byte 0 is cuff type 0, byte 4 is the initial
        // pressure 160, byte 12 is the limit code, and byte 14 is factor code 98, which
        // inflationFactorCode gives for 5.0.
        QCOMPARE(int(page[0]), 0);
        QCOMPARE(int(page[4]), 160);
        QCOMPARE(int(page[12]), 170);
        QCOMPARE(int(page[14]), 98);
        QCOMPARE(p.dialogs.messages.size(), 0);

        // With the simulator gone, the same send fails and shows text 234.
        QVERIFY(!sendSettingsToMonitor(*p.session, settings, false, nullptr, Practice::ports()));
        QCOMPARE(p.dialogs.messageTexts(), QStringList{p.session->text(234, "")});
    }
};

DIURNA_WINDOW_TEST_MAIN(ProtocolWindowsTest)

#include "ProtocolWindowsTest.moc"
