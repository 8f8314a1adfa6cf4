// The settings window: the corrections of its fields, what OK stores, the transfer of the
// settings to the monitor (the simulator behind a pty), the e-mail page, and the end of the run
// after a change of language.

#include "ExaminationFixture.h"
#include "MonitorState.h"
#include "ScriptedDialogs.h"
#include "SimulatorProcess.h"
#include "SkippingClock.h"
#include "TestHome.h"
#include "TestSession.h"
#include "WindowTestMain.h"
#include "app/gui/CommandHooksFactory.h"
#include "app/gui/ProgramRun.h"
#include "app/gui/TVezpult.h"
#include "app/gui/Tportform.h"
#include "database/DataModule.h"
#include "device/SerialLinkOpener.h"
#include "exchange/ExchangeExport.h"
#include "frame/Configuration.h"
#include "frame/Session.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>

using namespace diurna;

namespace {

// Looks through every descendant named `name` for one whose own window is `window`, so a child of
// the same name in a nested dialog is not taken. When none matches, qFatal ends the process, so
// callers never get a null pointer.
template <typename T = QWidget> T* child(const QWidget* window, const char* name) {
    for (T* found : window->findChildren<T*>(QLatin1String(name)))
        if (found->window() == window)
            return found;
    qFatal("no %s in %s", name, qPrintable(window->objectName()));
}

// Runs `step` as soon as a modal window of that name is up (inside its exec()); a step that
// leaves the window open has it cancelled, so that a failed step never hangs the test.
void whenModal(const char* name, std::function<void(QWidget*)> step) {
    // The timer lives on the heap because exec() blocks the caller. It polls every 5 ms until the
    // named window is the active modal widget, then removes itself with deleteLater.
    auto* timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, name, step = std::move(step)] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || modal->objectName() != QLatin1String(name))
            return;
        // The timer is stopped before the step runs, so nested event loops inside the step cannot
        // run the step a second time.
        timer->stop();
        timer->deleteLater();
        // Focus changes reach only the active window.
        if (QTest::qWaitForWindowActive(modal))
            step(modal);
        // Whatever the step left open is rejected, so exec() returns and open() comes back to the
        // test.
        if (modal->isVisible())
            static_cast<QDialog*>(modal)->reject();
    });
    timer->start();
}

// Types into a field and leaves it for the next one, as the user's Tab would.
void typeAndLeave(QWidget* window, const char* field, const QString& text, const char* next) {
    // The field gets the focus first, so that moving the focus to `next` makes it lose the focus,
    // which is when the window corrects it.
    auto* edit = child<QLineEdit>(window, field);
    edit->setFocus();
    edit->setText(text);
    child(window, next)->setFocus();
}

// A practice with one physician and one patient selected, and the settings window.
struct Practice {
    // `home` is declared before `session`, so it is built first and the session can rest on it.
    // The database then opens with the session's setting values.
    Practice() : session(test::makeSession(home)) {
        auto opened = TDMVesp::open(home.home(), session->settings.values());
        if (!opened)
            qFatal("%s", qPrintable(opened.error()));
        data = std::move(*opened);
        // The physician and the patient are posted, then both are made current, before the window
        // is built over the session and the data.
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
        // The second hook records each request to end the run, with its flag, so a test can check
        // that nothing asked for the program to end. The ports use a real serial opener and a
        // clock that skips waits.
        window = std::make_unique<Tportform>(
            *session, *data, Tportform::Hooks{{}, [this](bool tell) { endRuns << tell; }},
            TransferPorts{std::make_shared<SerialLinkOpener>(),
                          std::make_shared<test::SkippingClock>()});
    }
    // Sets each column on a new row of `table` and posts it. The key is read after the post and
    // returned.
    int post(const char* table, const ColumnValues& values) {
        Row row = data->append(QString::fromLatin1(table));
        for (const auto& [column, value] : values)
            row.setValue(column, value);
        data->post(row);
        return row.key();
    }
    // Dereferences the lookup without checking it, so the patient posted in the constructor must
    // still exist.
    Row patientRow() const { return *data->locateKey(u"Beteg", patient); }
    QString setting(const char* section, const char* key) const {
        return session->settings.configuration().text(QLatin1String(section), QLatin1String(key));
    }

    test::TestHome home;
    std::unique_ptr<Session> session;
    std::unique_ptr<TDMVesp> data;
    test::ScriptedDialogs dialogs;
    int physician = -1;
    int patient = -1;
    QList<bool> endRuns;
    // The window is declared last, so it is destroyed first, before the dialogs, data and session
    // it uses.
    std::unique_ptr<Tportform> window;
};

} // namespace

class SettingsWindowTest : public QObject {
    Q_OBJECT

  private slots:
    // Each field is corrected as it is left; OK stores the patient's monitor settings and the
    // configuration.
    void fieldsAreCorrectedWhenLeftAndOkStoresThem() {
        Practice p;
        bool checked = false;
        whenModal("Tportform", [&](QWidget* w) {
            // An empty patient shows the defaults.
            QVERIFY(child<QRadioButton>(w, "rbPrevious")->isChecked());
            QCOMPARE(child<QLineEdit>(w, "txtPressure")->text(), QStringLiteral("160"));
            QVERIFY(!child<QLineEdit>(w, "txtPressure")->isEnabled());
            QCOMPARE(child<QLineEdit>(w, "txtLimit")->text(), QStringLiteral("170"));
            QCOMPARE(child<QComboBox>(w, "cbCuff")->currentIndex(), 0);
            QVERIFY(!child<QLineEdit>(w, "txtMultiplier")->isEnabled());
            // The configured port 2 is selected, with the device file it stands for.
            auto* port = child<QComboBox>(w, "cbPort");
            QCOMPARE(port->count(), 30);
            QCOMPARE(port->itemText(1), QStringLiteral("COM2 (/dev/ttyUSB1)"));
            // Combo indices count from 0 and COM numbers from 1: index 1 is COM2.
            QCOMPARE(port->currentIndex() + 1, p.setting("DEVICE", "COM").toInt());

            child<QRadioButton>(w, "rbFixed")->setChecked(true);
            const struct {
                const char* field;
                const char* typed;
                const char* shown;
            } cases[] = {{"txtPressure", "210", "160"}, {"txtPressure", "129", "160"},
                         {"txtPressure", "abc", "160"}, {"txtPressure", "185", "185"},
                         {"txtLimit", "320", "300"},    {"txtLimit", "", "170"},
                         {"txtLimit", "100", "130"}};
            for (const auto& c : cases) {
                // chRepeat is only a focus target, so that leaving the field triggers its
                // correction.
                typeAndLeave(w, c.field, QLatin1String(c.typed), "chRepeat");
                QCOMPARE(child<QLineEdit>(w, c.field)->text(), QLatin1String(c.shown));
            }
            // Not a number in the limit: the field is emptied and keeps the focus.
            typeAndLeave(w, "txtLimit", QStringLiteral("1x0"), "chRepeat");
            QCOMPARE(child<QLineEdit>(w, "txtLimit")->text(), QString());
            // QTRY is needed because the focus comes back through a queued event, not at once.
            QTRY_VERIFY(child<QLineEdit>(w, "txtLimit")->hasFocus());
            child<QLineEdit>(w, "txtLimit")->setText(QStringLiteral("250"));

            child<QComboBox>(w, "cbCuff")->setCurrentIndex(3);
            child<QCheckBox>(w, "chRepeat")->setChecked(true);
            child<QCheckBox>(w, "chInflationTest")->setChecked(true);
            child<QComboBox>(w, "cbPort")->setCurrentIndex(6);
            child<QComboBox>(w, "cbGuideline")->setCurrentIndex(1);
            child<QSpinBox>(w, "spKeep")->setValue(30);
            checked = true;
            child<QPushButton>(w, "btnOK")->click();
        });
        // open() runs the window's exec(), and the step above runs inside it. The argument is the
        // tab the window opens on.
        p.window->open(0);
        QVERIFY(checked);
        const Row patient = p.patientRow();
        // The stored values follow from the step: the cuff combo's index 3 is stored as 3, the
        // port combo's index 6 as COM 7, and the guideline's index 1 as ACCAHA2017.
        QCOMPARE(patient.integer(u"Celnyomas"), 185);
        QCOMPARE(patient.integer(u"Mandzsetta"), 3);
        QVERIFY(patient.flag(u"Hibaismetles"));
        QCOMPARE(patient.integer(u"F_Hatarertek"), 250);
        QVERIFY(patient.flag(u"F_Vizsgalat"));
        QCOMPARE(p.setting("DEVICE", "COM"), QStringLiteral("7"));
        QCOMPARE(p.setting("ANALYSIS", "Guideline"), QStringLiteral("ACCAHA2017"));
        QCOMPARE(p.session->settings.values().analysis.guideline, QStringLiteral("ACCAHA2017"));
        QCOMPARE(p.setting("BACKUP", "Keep"), QStringLiteral("30"));
        // An untouched daily switch keeps following the database's default.
        QVERIFY(!p.session->settings.configuration().contains(QStringLiteral("BACKUP"),
                                                              QStringLiteral("Daily")));
        QVERIFY(p.endRuns.isEmpty());
        QVERIFY(p.dialogs.messages.isEmpty());

        // The next opening shows what was stored; "previous + 35" is stored as -1.
        whenModal("Tportform", [&](QWidget* w) {
            QVERIFY(child<QRadioButton>(w, "rbFixed")->isChecked());
            QCOMPARE(child<QLineEdit>(w, "txtPressure")->text(), QStringLiteral("185"));
            QCOMPARE(child<QLineEdit>(w, "txtLimit")->text(), QStringLiteral("250"));
            child<QRadioButton>(w, "rbPrevious")->setChecked(true);
            child<QPushButton>(w, "btnOK")->click();
        });
        p.window->open(0);
        // Choosing "previous" again overwrites the fixed 185 with -1.
        QCOMPARE(p.patientRow().integer(u"Celnyomas"), -1);
    }

    // The settings go to the monitor; the multiplier only when "#q#" unlocked it in this
    // opening, otherwise the monitor keeps its own factor.
    void theTransferSendsTheSettingsAndTheUnlockedMultiplier() {
        QTemporaryDir dir;
        const QString line = dir.filePath(QStringLiteral("monitor"));
        const QString memory = dir.filePath(QStringLiteral("monitor.state"));
        Practice p;
        QVERIFY(p.session->settings.write(QStringLiteral("DEVICE"), QStringLiteral("PortPattern"),
                                          line));
        // Port 1 with the pattern set to `line` makes the window talk to the simulator listening
        // on that path.
        QVERIFY(p.session->settings.write(QStringLiteral("DEVICE"), QStringLiteral("COM"), 1));
        {
            // The simulator lives in this scope; it is gone before its state file is loaded, and
            // gone again for the message 234 case.
            test::SimulatorProcess monitor(line, {"--family", "hex", "--state", memory});
            QVERIFY(monitor.ready());
            whenModal("Tportform", [&](QWidget* w) {
                auto* multiplier = child<QLineEdit>(w, "txtMultiplier");
                // "#q#" typed anywhere in the window opens the field.
                child<QCheckBox>(w, "chRepeat")->setFocus();
                QTest::keyClicks(child<QCheckBox>(w, "chRepeat"), QStringLiteral("#q#"));
                QVERIFY(multiplier->isEnabled());
                typeAndLeave(w, "txtMultiplier", QStringLiteral("20"), "chRepeat");
                // Worked cases: 20 is held to 10.1, an empty field becomes 1, and 0.05 is raised
                // to 0.1.
                QCOMPARE(multiplier->text(), QStringLiteral("10.1"));
                typeAndLeave(w, "txtMultiplier", QString(), "chRepeat");
                QCOMPARE(multiplier->text(), QStringLiteral("1"));
                typeAndLeave(w, "txtMultiplier", QStringLiteral("0.05"), "chRepeat");
                QCOMPARE(multiplier->text(), QStringLiteral("0.1"));
                multiplier->setText(QStringLiteral("5"));
                child<QRadioButton>(w, "rbFixed")->setChecked(true);
                child<QLineEdit>(w, "txtPressure")->setText(QStringLiteral("150"));
                child<QPushButton>(w, "btnTransfer")->click();
                // The window is cancelled after the transfer, so the transfer alone reaches the
                // monitor and nothing is stored on the patient.
                static_cast<QDialog*>(w)->reject();
            });
            p.window->open(0);
            // A second opening: the field is locked again and the limit changes.
            whenModal("Tportform", [&](QWidget* w) {
                QVERIFY(!child<QLineEdit>(w, "txtMultiplier")->isEnabled());
                child<QLineEdit>(w, "txtLimit")->setText(QStringLiteral("320"));
                child<QPushButton>(w, "btnTransfer")->click();
                static_cast<QDialog*>(w)->reject();
            });
            p.window->open(0);
        }
        QCOMPARE(p.dialogs.messages.size(), 0);
        const auto state = sim::MonitorState::load(memory);
        QVERIFY(state);
        // The settings bytes are read at page 6 of the simulator's flash, 16 bytes per page.
        const uint8_t* page = state->flash.data() + 6 * 16;
        QCOMPARE(int(page[12]), 170); // 320 held to 300, sent as 300 - 130
        QCOMPARE(int(page[14]), 98);  // the first opening's multiplier 5, kept by the second
        // Cancel stored nothing of the patient.
        QVERIFY(p.patientRow().isNull(u"F_Hatarertek"));

        // Without a monitor: message 234.
        whenModal("Tportform", [&](QWidget* w) {
            child<QPushButton>(w, "btnTransfer")->click();
            static_cast<QDialog*>(w)->reject();
        });
        p.window->open(0);
        // With no simulator on the line, the transfer ends in message 234 and in nothing else.
        QCOMPARE(p.dialogs.messageTexts(), QStringList{p.session->text(234, "")});
    }

    // The limit 170 and the multiplier 5 reach the monitor as 40 and 98.
    void theDefaultLimitIsSentAsForty() {
        QTemporaryDir dir;
        const QString line = dir.filePath(QStringLiteral("monitor"));
        const QString memory = dir.filePath(QStringLiteral("monitor.state"));
        Practice p;
        QVERIFY(p.session->settings.write(QStringLiteral("DEVICE"), QStringLiteral("PortPattern"),
                                          line));
        QVERIFY(p.session->settings.write(QStringLiteral("DEVICE"), QStringLiteral("COM"), 1));
        {
            test::SimulatorProcess monitor(line, {"--family", "hex", "--state", memory});
            QVERIFY(monitor.ready());
            whenModal("Tportform", [&](QWidget* w) {
                child<QCheckBox>(w, "chRepeat")->setFocus();
                QTest::keyClicks(child<QCheckBox>(w, "chRepeat"), QStringLiteral("#q#"));
                child<QLineEdit>(w, "txtMultiplier")->setText(QStringLiteral("5"));
                child<QPushButton>(w, "btnTransfer")->click();
                static_cast<QDialog*>(w)->reject();
            });
            p.window->open(0);
        }
        const auto state = sim::MonitorState::load(memory);
        QVERIFY(state);
        const uint8_t* page = state->flash.data() + 6 * 16;
        // 170 - 130 gives 40, the same offset as 300 sent as 170 in the test above.
        QCOMPARE(int(page[12]), 40);
        QCOMPARE(int(page[14]), 98);
    }

    // The first model takes no pressure, cuff, repeat or clock settings, and no transfer.
    void theFirstModelDisablesWhatItCannotTake() {
        Practice p;
        // Device type 1 is the model the window shows as VS1. Picking the combo's index 1 stores
        // device type 2, as checked after OK.
        QVERIFY(
            p.session->settings.write(QStringLiteral("DEVICE"), QStringLiteral("DEVICETYPE"), 1));
        whenModal("Tportform", [&](QWidget* w) {
            const char* const settable[] = {"pressureGroup", "cbCuff", "chRepeat", "chDateTime",
                                            "btnTransfer"};
            QCOMPARE(child<QComboBox>(w, "cbModel")->currentText(), QStringLiteral("VS1"));
            for (const char* name : settable)
                QVERIFY2(!child(w, name)->isEnabled(), name);
            QVERIFY(child(w, "txtLimit")->isEnabled());
            child<QComboBox>(w, "cbModel")->setCurrentIndex(1);
            for (const char* name : settable)
                QVERIFY2(child(w, name)->isEnabled(), name);
            child<QPushButton>(w, "btnOK")->click();
        });
        p.window->open(0);
        QCOMPARE(p.session->settings.values().device.deviceType, 2);
    }

    // The own mailer needs a server and a user, and a password unless the security is none; an
    // incomplete account keeps OK off.
    void theEmailPageStoresTheMethodAndTheAccount() {
        Practice p;
        whenModal("Tportform", [&](QWidget* w) {
            QVERIFY(child<QRadioButton>(w, "rbCompose")->isChecked()); // the default, 1
            QVERIFY(!child<QWidget>(w, "txtSmtp")->isVisible());
            auto* ok = child<QPushButton>(w, "btnOK");
            child<QRadioButton>(w, "rbOwn")->setChecked(true);
            QVERIFY(child<QWidget>(w, "txtSmtp")->isVisible());
            QCOMPARE(child<QLineEdit>(w, "txtSmtpPass")->echoMode(), QLineEdit::Password);
            QVERIFY(!ok->isEnabled());
            child<QLineEdit>(w, "txtSmtp")->setText(QStringLiteral("mail.clinic.example"));
            child<QLineEdit>(w, "txtSmtpUser")->setText(QStringLiteral("anna"));
            QVERIFY(!ok->isEnabled());
            auto* security = child<QComboBox>(w, "cbSecurity");
            // Security is chosen by the item's data, not by its position, so the test does not
            // depend on the order of the list.
            security->setCurrentIndex(security->findData(QStringLiteral("none")));
            QVERIFY(ok->isEnabled());
            security->setCurrentIndex(security->findData(QStringLiteral("tls")));
            QVERIFY(!ok->isEnabled());
            child<QLineEdit>(w, "txtSmtpPass")->setText(QStringLiteral("s3cret"));
            QVERIFY(ok->isEnabled());
            child<QSpinBox>(w, "spSmtpPort")->setValue(465);
            ok->click();
        });
        // Page 1 is the e-mail tab; the second opening checks that the tab shown is the one asked
        // for.
        p.window->open(1);
        QCOMPARE(p.session->settings.values().email.method, 2);
        QCOMPARE(p.setting("EMAIL", "SMTP"), QStringLiteral("mail.clinic.example"));
        QCOMPARE(p.setting("EMAIL", "SMTPId"), QStringLiteral("anna"));
        QCOMPARE(p.setting("EMAIL", "SMTPPass"), QStringLiteral("s3cret"));
        QCOMPARE(p.setting("EMAIL", "SMTPPort"), QStringLiteral("465"));
        QCOMPARE(p.setting("EMAIL", "SMTPSecurity"), QStringLiteral("tls"));

        whenModal("Tportform", [&](QWidget* w) {
            QCOMPARE(static_cast<QTabWidget*>(child(w, "pages"))->currentIndex(), 1);
            QVERIFY(child<QRadioButton>(w, "rbOwn")->isChecked());
            child<QRadioButton>(w, "rbDesktop")->setChecked(true);
            QVERIFY(!child<QWidget>(w, "txtSmtp")->isVisible());
            child<QPushButton>(w, "btnOK")->click();
        });
        p.window->open(1);
        // The desktop choice is stored as method 0 and hides the server fields.
        QCOMPARE(p.session->settings.values().email.method, 0);
    }

    // An exchange file imported with the Import button: OK ends the run (message 158), so that
    // the next start opens with the imported examination.
    void anImportEndsTheRunAtOk() {
        QTemporaryDir files;
        const QString path = files.filePath(QStringLiteral("Szőke Árpád.vsc"));
        {
            test::TestHome sender;
            // The exchange file is written from a database in a separate home, which is closed at
            // the end of this scope, before the receiving program starts.
            auto db = TDMVesp::open(sender.home(), ProgramSettings{});
            QVERIFY(db);
            const test::BuiltExamination built = test::buildExamination(**db);
            ProgramSettings settings;
            settings.exchange = {QStringLiteral("quarvelik"), QStringLiteral("CP1250")};
            QVERIFY(WriteExchangeFile(**db, settings, path, built.vizsAz, ExportForm::Enciphered));
        }
        test::TestHome home;
        QVERIFY(test::completeIdentity(home.home()));
        test::ScriptedDialogs dialogs;
        ProgramRun run(home.home(), {}, makeCommandHooks);
        QVERIFY(run.start());
        TVezpult* main = run.mainWindow();
        main->show();
        QSignalSpy closed(main, &TVezpult::closed);
        // The scripted file answer is used up by the Import button's file dialog.
        dialogs.fileAnswers = {path};
        whenModal("Tportform", [&](QWidget* w) {
            child<QPushButton>(w, "btnImport")->click();
            // The import is already in the running database before OK is pressed.
            QCOMPARE(run.data()->count(u"Vizsgalat"), 1);
            child<QPushButton>(w, "btnOK")->click();
        });
        // The settings command opens the window, and the step runs inside its exec().
        main->runCommand(MainCommand::Settings);
        QCOMPARE(dialogs.messageTexts(),
                 (QStringList{QStringLiteral("The examination has been imported."),
                              run.session()->text(158, "")}));
        // The main window emits closed after message 158, and the spy waits for that signal.
        QVERIFY(closed.wait());
    }

    // A new language: message 158, the program ends, and the next start speaks it.
    void aLanguageChangeEndsTheRunAndTheNextStartUsesIt() {
        test::TestHome home;
        QVERIFY(test::completeIdentity(home.home()));
        {
            test::ScriptedDialogs dialogs;
            ProgramRun run(home.home(), {}, makeCommandHooks);
            QVERIFY(run.start());
            QCOMPARE(run.session()->languageFile, QStringLiteral("Eng.msg"));
            TVezpult* main = run.mainWindow();
            main->show();
            QSignalSpy closed(main, &TVezpult::closed);
            whenModal("Tportform", [](QWidget* w) {
                auto* language = child<QComboBox>(w, "cbLanguage");
                // Three languages are offered; the one chosen is found by its file name in the
                // item data.
                QCOMPARE(language->count(), 3);
                language->setCurrentIndex(language->findData(QStringLiteral("Hun.msg")));
                child<QPushButton>(w, "btnOK")->click();
            });
            main->runCommand(MainCommand::Settings);
            QCOMPARE(dialogs.messageTexts(),
                     QStringList{run.session()->text(158, "The program will now close.")});
            QVERIFY(closed.wait());
            // The run is finished before the next start, which must read the language that OK
            // stored.
            run.finish();
        }
        test::ScriptedDialogs dialogs;
        ProgramRun next(home.home(), {}, makeCommandHooks);
        QVERIFY(next.start());
        QCOMPARE(next.session()->languageFile, QStringLiteral("Hun.msg"));
        // The stored selection also names the new language file, so later starts keep using it.
        QCOMPARE(next.data()->selection().lastLanguageDrv, QStringLiteral("Hun.msg"));
    }
};

DIURNA_WINDOW_TEST_MAIN(SettingsWindowTest)

#include "SettingsWindowTest.moc"
