// The main window with the real data module on SQLite, the scripted Dialogs and recording
// command hooks.

#include "ScriptedDialogs.h"
#include "TestSession.h"
#include "WindowTestMain.h"
#include "app/gui/TVezpult.h"
#include "database/DataModule.h"
#include "database/SelectionEvents.h"
#include "frame/BuildConstants.h"
#include "frame/RuntimeSockets.h"
#include "frame/ui/PictureButton.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QStatusBar>

using namespace diurna;

namespace {

// Everything one main window needs, on a fresh home folder.
struct Fixture {
    // Members are initialized in declaration order, so `home` is ready for `session`, and both for
    // `data`, whose initializer uses them.
    test::TestHome home;
    std::unique_ptr<Session> session = test::makeSession(home);
    // A module that cannot open ends the whole run through qFatal with its error text, rather than
    // failing one test.
    std::unique_ptr<TDMVesp> data = [this] {
        auto module = TDMVesp::open(home.home(), session->settings.values());
        if (!module)
            qFatal("%s", qPrintable(module.error()));
        return std::move(*module);
    }();
    test::ScriptedDialogs dialogs;
    QStringList opened; // what the command hooks were asked to open

    // Each hook records one line in `opened` instead of opening a window, e.g. the physicians hook
    // asked with mode 2 records "physicians 2"; the lambdas capture `this`, so they must not be
    // called after the fixture is gone.
    CommandHooks hooks() {
        CommandHooks h;
        h.physicianList = [this](int mode) { opened << QStringLiteral("physicians %1").arg(mode); };
        h.patientList = [this](int mode) { opened << QStringLiteral("patients %1").arg(mode); };
        h.protocolSetup = [this] { opened << QStringLiteral("protocol"); };
        h.receive = [this] { opened << QStringLiteral("receive"); };
        h.examinationList = [this] { opened << QStringLiteral("examinations"); };
        h.settings = [this](int page) { opened << QStringLiteral("settings %1").arg(page); };
        h.importStartFile = [this](const QString& file) {
            opened << QStringLiteral("import ") + file;
        };
        return h;
    }

    // Posts a physician row and returns the key read after posting; every physician made here has
    // the same stamp number.
    int addPhysician(const QString& family, const QString& first) {
        Row row = data->append(u"VizsOrv");
        row.setText(u"VezetekNev", family);
        row.setText(u"KeresztNev", first);
        row.setText(u"Pecsetszam", QStringLiteral("12345"));
        data->post(row);
        return row.key();
    }
    // The patient belongs to `physician` through the VizsOrvAz column.
    int addPatient(int physician, const QString& family, const QString& first) {
        Row row = data->append(u"Beteg");
        row.setInteger(u"VizsOrvAz", physician);
        row.setText(u"VezetekNev", family);
        row.setText(u"KeresztNev", first);
        row.setText(u"Tajszam", QStringLiteral("111111110"));
        data->post(row);
        return row.key();
    }
    // Writes both ids in one posted selection; the tests pass -1 where none is selected.
    void select(int physician, int patient) {
        CurrentSelection s = data->selection();
        s.vizsOrvAz = physician;
        s.betegAz = patient;
        data->postSelection(s);
    }
    QString software() const { return session->software(); }
};

// Thirty spaces stand between the software name, the physician and the patient in the main
// window's caption, as the title checks below build it.
const QString kGap = QString(30, QLatin1Char(' '));

// Polls every 10 ms, letting events run through qWait, for up to `ms` milliseconds; the last call
// decides, so a condition that turns true at the deadline still passes.
bool waitFor(const std::function<bool()>& condition, int ms = 5000) {
    QElapsedTimer clock;
    clock.start();
    while (!condition() && clock.elapsed() < ms)
        QTest::qWait(10);
    return condition();
}

} // namespace

class MainWindowTest : public QObject {
    Q_OBJECT

  private slots:
    // `message` is the number of the one language message a refused command must show, 0 for none;
    // `opens` is the one hook line an allowed command must record, empty for none.
    void commandsCheckTheirPreconditions_data() {
        QTest::addColumn<int>("command");
        QTest::addColumn<bool>("physician");
        QTest::addColumn<bool>("patient");
        QTest::addColumn<int>("message"); // 0: none
        QTest::addColumn<QString>("opens");
        const auto add = [](const char* name, MainCommand c, bool doctor, bool patient, int message,
                            const char* opens) {
            // The command is stored as an int, the data column's type, and cast back to
            // MainCommand in the test.
            QTest::newRow(name) << static_cast<int>(c) << doctor << patient << message
                                << QString::fromLatin1(opens);
        };
        // Patients need a selected physician (message 170); sending, receiving and examinations
        // need a selected patient (message 169); physicians and settings need neither.
        add("patients, no physician", MainCommand::Patients, false, false, 170, "");
        add("patients", MainCommand::Patients, true, false, 0, "patients 1");
        add("physicians", MainCommand::Physicians, false, false, 0, "physicians 2");
        add("send, no patient", MainCommand::SendProtocol, true, false, 169, "");
        add("send", MainCommand::SendProtocol, true, true, 0, "protocol");
        add("receive, no patient", MainCommand::Receive, true, false, 169, "");
        add("receive", MainCommand::Receive, true, true, 0, "receive");
        add("examinations, no patient", MainCommand::Examinations, true, false, 169, "");
        add("examinations", MainCommand::Examinations, true, true, 0, "examinations");
        add("settings", MainCommand::Settings, false, false, 0, "settings 0");
    }
    void commandsCheckTheirPreconditions() {
        QFETCH(int, command);
        QFETCH(bool, physician);
        QFETCH(bool, patient);
        QFETCH(int, message);
        QFETCH(QString, opens);
        Fixture f;
        // Without a physician both ids are -1, and a patient is added only under the physician's
        // key.
        const int doctor =
            physician ? f.addPhysician(QStringLiteral("Szabó"), QStringLiteral("Éva")) : -1;
        f.select(doctor, patient
                             ? f.addPatient(doctor, QStringLiteral("Kiss"), QStringLiteral("Anna"))
                             : -1);
        TVezpult window(*f.session, *f.data, f.hooks(), {});
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTest::mouseClick(window.commandButton(static_cast<MainCommand>(command)), Qt::LeftButton);
        // A refused command shows exactly its message and records no hook; an allowed one shows
        // nothing and records exactly its line.
        QCOMPARE(f.dialogs.messageTexts(),
                 message ? QStringList{f.session->texts.message(message)} : QStringList{});
        QCOMPARE(f.opened, opens.isEmpty() ? QStringList{} : QStringList{opens});
    }

    void physicianChangeClearsThePatientAndTheCaption() {
        Fixture f;
        const int szabo = f.addPhysician(QStringLiteral("Szabó"), QStringLiteral("Éva"));
        const int orban = f.addPhysician(QStringLiteral("Orbán"), QStringLiteral("Ődön"));
        f.select(szabo, f.addPatient(szabo, QStringLiteral("Kiss"), QStringLiteral("Anna")));
        TVezpult window(*f.session, *f.data, f.hooks(), {});
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The names appear in capitals, three spaces between family and first name: software, gap,
        // "SZABÓ   ÉVA", gap, "KISS   ANNA".
        QCOMPARE(window.windowTitle(), f.software() + kGap + QStringLiteral("SZABÓ   ÉVA") + kGap +
                                           QStringLiteral("KISS   ANNA"));

        // The physician list selects another physician; the data module announces it.
        CurrentSelection s = f.data->selection();
        // The posted selection keeps the old patient id; the checks that follow show the data
        // module itself clears it to -1 when the physician changes.
        s.vizsOrvAz = orban;
        f.data->postSelection(s);
        QCOMPARE(f.data->selection().betegAz, -1);
        QCOMPARE(f.data->selection().vizsOrvAz, orban);
        // With no patient, the caption ends after the physician, without a second gap.
        QCOMPARE(window.windowTitle(), f.software() + kGap + QStringLiteral("ORBÁN   ŐDÖN"));

        // A patient chosen afterwards joins the caption.
        f.select(orban, f.addPatient(orban, QStringLiteral("Nagy"), QStringLiteral("Ütő")));
        QCOMPARE(window.windowTitle(), f.software() + kGap + QStringLiteral("ORBÁN   ŐDÖN") + kGap +
                                           QStringLiteral("NAGY   ÜTŐ"));
    }

    void hiddenCommandsAndTheDeleteKey() {
        Fixture f;
        QTemporaryDir dir;
        const QString called = dir.filePath(QStringLiteral("called"));
        const QString editor = dir.filePath(QStringLiteral("editor"));
        QFile script(editor);
        QVERIFY(script.open(QIODevice::WriteOnly));
        // The script writes its arguments to a .tmp file and then renames it, so `called` appears
        // only once complete and the wait below never reads half a record.
        script.write("#!/bin/sh\necho \"$@\" > \"" + called.toUtf8() + ".tmp\" && mv \"" +
                     called.toUtf8() + ".tmp\" \"" + called.toUtf8() + "\"\n");
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // The window is expected to start the program named by VISUAL; here that is the script,
        // which leaves a record of its arguments.
        qputenv("VISUAL", editor.toUtf8());

        TVezpult window(*f.session, *f.data, f.hooks(), {});
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.commandButton(MainCommand::Help)->setFocus(); // keys go to the window all the same
        // Typed between two # signs, "kolb" is a hidden command; it must open the home's init file
        // in the editor, which the script records as its argument.
        QTest::keyClicks(window.commandButton(MainCommand::Help), QStringLiteral("#kolb#"));
        QVERIFY(waitFor([&] { return QFile::exists(called); }));
        QFile record(called);
        QVERIFY(record.open(QIODevice::ReadOnly));
        // trimmed drops the newline echo adds.
        QCOMPARE(QString::fromUtf8(record.readAll()).trimmed(), f.home.home().initTin());
        // Unset at once, so nothing later in the test starts the script.
        qunsetenv("VISUAL");

        // The first four characters of the version command, Delete, then "#": nothing.
        QTest::keyClicks(&window, QStringLiteral("#plu"));
        QTest::keyClick(&window, Qt::Key_Delete);
        QTest::keyClicks(&window, QStringLiteral("#"));
        // No message at all: after Delete, the partial word counts for nothing.
        QCOMPARE(f.dialogs.messages.size(), 0);
        QTest::keyClicks(&window, QStringLiteral("#plumage#"));
        // The full word shows message 171, a space and the build's file version.
        QCOMPARE(f.dialogs.messageTexts(),
                 QStringList{f.session->texts.message(171) + QLatin1Char(' ') +
                             versionInfo().fileVersion});
        // The hidden commands never go through the command hooks.
        QCOMPARE(f.opened, QStringList{});
    }

    void hostedModeClose_data() {
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<QByteArray>("answer");
        // For "CLOSE 2" the window closes without answering; for 0 and 1 it closes and answers
        // "CLOSE\n".
        QTest::newRow("host closes itself (2)") << QByteArray("CLOSE 2\n") << QByteArray();
        QTest::newRow("close 0") << QByteArray("CLOSE 0\n") << QByteArray("CLOSE\n");
        QTest::newRow("close 1") << QByteArray("CLOSE 1\n") << QByteArray("CLOSE\n");
    }
    void hostedModeClose() {
        QFETCH(QByteArray, request);
        QFETCH(QByteArray, answer);
        Fixture f;
        const quint64 hostNumber = 987654;
        QLocalServer host;
        // Removes a socket left behind by an earlier run, so listen can take the name.
        QLocalServer::removeServer(hostSocketPath(hostNumber));
        QVERIFY(host.listen(hostSocketPath(hostNumber)));

        TVezpult window(*f.session, *f.data, f.hooks(),
                        classifyArguments({QString::number(hostNumber)}));
        // The spy is set up before show, so no close is missed.
        QSignalSpy closed(&window, &TVezpult::closed);
        window.show();
        QVERIFY(host.waitForNewConnection(5000));
        QLocalSocket* link = host.nextPendingConnection();
        QVERIFY(waitFor([&] { return link->canReadLine(); }));
        const QByteArray shown = link->readLine();
        // Once shown, the window announces itself with one line: "4CA ", its native window id,
        // then " 2".
        QCOMPARE(shown, QByteArray("4CA ") + QByteArray::number(window.winId()) + " 2\n");

        link->write(request);
        link->flush();
        QVERIFY(waitFor([&] { return closed.count() == 1; }));
        QVERIFY(!window.isVisible());
        // The window notifies its host exactly in the cases where an answer is expected.
        QCOMPARE(window.notifiesHost(), !answer.isEmpty());
        if (answer.isEmpty()) {
            // Nothing may come: give a stray answer the time to arrive before saying so.
            link->waitForReadyRead(150);
        } else {
            // Waits until all of the answer has arrived before comparing.
            QVERIFY(waitFor([&] { return link->bytesAvailable() >= answer.size(); }));
        }
        QCOMPARE(link->readAll(), answer);
    }

    void hostTakesOverAndExitTellsTheHost() {
        Fixture f;
        const quint64 hostNumber = 4711;
        QLocalServer host;
        QLocalServer::removeServer(hostSocketPath(hostNumber));
        QVERIFY(host.listen(hostSocketPath(hostNumber)));
        const int doctor = f.addPhysician(QStringLiteral("Szabó"), QStringLiteral("Éva"));
        TVezpult window(*f.session, *f.data, f.hooks(),
                        classifyArguments({QString::number(hostNumber)}));
        window.show();
        QVERIFY(host.waitForNewConnection(5000));
        QLocalSocket* link = host.nextPendingConnection();
        QVERIFY(waitFor([&] { return link->canReadLine(); }));
        // The announcement line is read and dropped.
        link->readLine();

        // Meanwhile the host, another program, changed the selection row; taking over shows it.
        f.data->execute(QStringLiteral("UPDATE Temp SET VizsOrvAz = :o"),
                        {{QStringLiteral("o"), doctor}});
        window.showMinimized();
        QVERIFY(!window.windowTitle().contains(QStringLiteral("SZABÓ")));
        // On "4C8" the window leaves its minimized state and rereads the selection, so the caption
        // gains the physician.
        link->write("4C8\n");
        link->flush();
        QVERIFY(waitFor([&] { return window.windowTitle().contains(QStringLiteral("SZABÓ")); }));
        QVERIFY(!window.isMinimized());

        // Exit, with a host, sends it "CLOSE\n".
        QTest::mouseClick(window.commandButton(MainCommand::Exit), Qt::LeftButton);
        QVERIFY(window.notifiesHost());
        QVERIFY(waitFor([&] { return link->canReadLine(); }));
        QCOMPARE(link->readLine(), QByteArray("CLOSE\n"));
    }

    void exchangeFileOnTheCommandLineIsImportedAtFirstShow() {
        Fixture f;
        TVezpult window(*f.session, *f.data, f.hooks(),
                        classifyArguments({QStringLiteral("/tmp/Kiss Anna.VSC")}));
        // A file path on the command line is stored under IMPORT/StartFile already while the
        // window is constructed, but the import hook runs only after the first show.
        QCOMPARE(f.session->settings.configuration().text(QStringLiteral("IMPORT"),
                                                          QStringLiteral("StartFile")),
                 QStringLiteral("/tmp/Kiss Anna.VSC"));
        QCOMPARE(f.opened, QStringList{});
        window.show();
        QVERIFY(waitFor([&] { return !f.opened.isEmpty(); }));
        QCOMPARE(f.opened, QStringList{QStringLiteral("import /tmp/Kiss Anna.VSC")});
    }

    void importEndsTheProgramWithMessage158() {
        Fixture f;
        TVezpult window(*f.session, *f.data, f.hooks(), {});
        QSignalSpy closed(&window, &TVezpult::closed);
        window.show();
        // Ending after an import shows message 158, closes the window and leaves notifiesHost set,
        // even with no host argument given.
        window.endAfterImport();
        QVERIFY(waitFor([&] { return closed.count() == 1; }));
        QCOMPARE(f.dialogs.messageTexts(), QStringList{f.session->texts.message(158)});
        QVERIFY(window.notifiesHost());
    }

    void clockWithoutAnyDateTimeProgramSaysHiba() {
        Fixture f;
        QVERIFY(f.session->settings.write(QStringLiteral("PROGRAM"),
                                          QStringLiteral("DateTimeCommand"),
                                          QStringLiteral("/no/such/clock")));
        const QByteArray path = qgetenv("PATH");
        QTemporaryDir empty;
        qputenv("PATH", empty.path().toUtf8());
        TVezpult window(*f.session, *f.data, f.hooks(), {});
        window.runCommand(MainCommand::DateTime);
        // PATH is restored before the checks, because a failing QCOMPARE returns from the test at
        // once.
        qputenv("PATH", path);
        // The only message is "Hiba", shown as an error.
        QCOMPARE(f.dialogs.messageTexts(), QStringList{QStringLiteral("Hiba")});
        QCOMPARE(f.dialogs.messages.front().kind, MessageKind::Error);
    }

    // Program > Backup now makes the archive in the background and names it at the end; the
    // day's backup runs only when none was taken that day, and says so only in the status area.
    void backupNowAndTheDailyBackup() {
        Fixture f;
        TVezpult window(*f.session, *f.data, f.hooks(), {});
        window.show();
        // Archives are named diurna-*.dbk in the home's Backups folder, listed in name order.
        const QString folder = f.home.path() + QStringLiteral("/Backups");
        const auto archives = [&] {
            return QDir(folder).entryList({QStringLiteral("diurna-*.dbk")}, QDir::Files,
                                          QDir::Name);
        };
        window.findChild<QAction*>(QStringLiteral("mnuBackup"))->trigger();
        // The backup runs in the background, so the test waits up to 30 s for its one information
        // message.
        QTRY_COMPARE_WITH_TIMEOUT(f.dialogs.messages.size(), qsizetype(1), 30000);
        QCOMPARE(f.dialogs.messages.front().kind, MessageKind::Information);
        QCOMPARE(archives().size(), 1);
        // Both the message and the status bar name the archive that was made.
        QVERIFY(f.dialogs.messageTexts().join(QLatin1Char(' ')).contains(archives().front()));
        QVERIFY(window.statusBar()->currentMessage().contains(archives().front()));

        const QString first = archives().front();
        // A backup was already taken on this date, so no second archive appears.
        window.startDailyBackup(QDate::currentDate());
        QCOMPARE(archives().size(), 1);
        // For the next day a new archive is made, announced only in the status bar; the message
        // count stays at 1.
        window.startDailyBackup(QDate::currentDate().addDays(1));
        // The archive other than the first, or "none" while there is none yet.
        const auto second = [&] {
            QStringList names = archives();
            names.removeAll(first);
            return names.value(0, QStringLiteral("none"));
        };
        QTRY_VERIFY_WITH_TIMEOUT(window.statusBar()->currentMessage().contains(second()), 30000);
        QCOMPARE(f.dialogs.messages.size(), qsizetype(1));
    }

    void compactButtonSetWithToolTipsFromTheLanguage() {
        Fixture f;
        TVezpult window(*f.session, *f.data, f.hooks(), {});
        // Tooltip message numbers by command index, e.g. command 0 takes message 15 and command 2
        // message 244; tips[i] is read for each index below kMainCommandCount, so that count may
        // not exceed these ten.
        const int tips[] = {15, 16, 244, 245, 180, 21, 181, 23, 24, 25};
        for (int i = 0; i < kMainCommandCount; ++i) {
            PictureButton* button = window.commandButton(static_cast<MainCommand>(i));
            QCOMPARE(button->size(), QSize(158, 86));
            QCOMPARE(button->toolTip(), f.session->texts.message(tips[i]));
        }
        QCOMPARE(window.centralWidget()->size(), QSize(794, 574));
    }

    // A keyboard user sees which picture button Tab has reached: a white ring round its panel,
    // drawn only while it has the focus, on the busy picture as on a plain one.
    void tabShowsAFocusRingOnThePictureButtons() {
        Fixture f;
        TVezpult window(*f.session, *f.data, f.hooks(), {});
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        PictureButton* focused = nullptr;
        // Up to 40 Tab presses, sent to the focus widget or to the window while none has focus,
        // until a picture button holds the focus.
        for (int i = 0; i < 40 && !focused; ++i) {
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget()
                                                        : static_cast<QWidget*>(&window),
                            Qt::Key_Tab);
            focused = qobject_cast<PictureButton*>(QApplication::focusWidget());
        }
        QVERIFY2(focused, "Tab never reaches a picture button");
        // The ring runs along the top of the panel: white there while the button has the focus,
        // the picture through the glass once Tab has moved on.
        // Grabbed from the window, so that the picture shows through the glass.
        const QRect place(focused->mapTo(&window, QPoint(0, 0)), focused->size());
        // Grabbed from the window rather than the button, so the picture beneath shows through the
        // glass.
        const QImage withFocus = window.grab(place).toImage();
        QTest::keyClick(focused, Qt::Key_Tab);
        QVERIFY(QApplication::focusWidget() != focused);
        const QImage without = window.grab(place).toImage();
        const auto white = [](const QColor& c) {
            return c.red() >= 235 && c.green() >= 235 && c.blue() >= 235;
        };
        int ring = 0;
        int whiteWithout = 0;
        // The 20-pixel margins skip the rounded corners; a column belongs to the ring when some
        // pixel in rows 2 to 6 is white with the focus and none is without it. For a 158-wide
        // command button, length is 118: at least 88 ring columns are needed, and fewer than 29
        // columns may be white without the focus.
        for (int x = 20; x < withFocus.width() - 20; ++x) {
            bool lit = false;
            bool litWithout = false;
            for (int y = 2; y <= 6; ++y) {
                lit = lit || white(withFocus.pixelColor(x, y));
                litWithout = litWithout || white(without.pixelColor(x, y));
            }
            ring += lit && !litWithout;
            whiteWithout += litWithout;
        }
        const int length = withFocus.width() - 40;
        QVERIFY2(ring >= length * 3 / 4,
                 qPrintable(QStringLiteral("%1 of %2").arg(ring).arg(length)));
        QVERIFY2(whiteWithout < length / 4, qPrintable(QString::number(whiteWithout)));
    }
};

DIURNA_WINDOW_TEST_MAIN(MainWindowTest)
#include "MainWindowTest.moc"
