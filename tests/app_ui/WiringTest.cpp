// The windows behind the main window's commands, as the program wires them at its start.

#include "ExaminationBuilder.h"
#include "ExaminationFixture.h"
#include "ScriptedDialogs.h"
#include "SimulatorProcess.h"
#include "SkippingClock.h"
#include "TestHome.h"
#include "WindowTestMain.h"
#include "analysis/PrintQueueStore.h"
#include "analysis/ViewedExamination.h"
#include "app/gui/CommandHooksFactory.h"
#include "app/gui/ProgramRun.h"
#include "app/gui/TVezpult.h"
#include "app/gui/ViewerWiring.h"
#include "database/DataModule.h"
#include "database/ui/DatabaseWindows.h"
#include "device/CancelFlag.h"
#include "device/DeviceTransfer.h"
#include "device/SerialLinkOpener.h"
#include "examinations/PresetStore.h"
#include "examinations/ProtocolSend.h"
#include "examinations/ReservationLocks.h"
#include "exchange/ExchangeExport.h"
#include "frame/Configuration.h"
#include "frame/Session.h"
#include "frame/WallClock.h"
#include "frame/ui/PictureButton.h"
#include "reports/ui/ReportPreviewWindow.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

using namespace diurna;

namespace {

// Appends a row to `table`, sets each column, posts it and returns the row's key as it is after
// the post.
int post(TDMVesp& data, const char* table, const ColumnValues& values) {
    Row row = data.append(QString::fromLatin1(table));
    for (const auto& [column, value] : values)
        row.setValue(column, value);
    data.post(row);
    return row.key();
}

// Closes the window named `name` as soon as it is the active modal window; counts how often.
class ModalWatch : public QObject {
  public:
    // `act` instead of closing: what the user does in the window (it must close it).
    explicit ModalWatch(const char* name, std::function<void(QWidget*)> act = {})
        : name_(QLatin1String(name)), act_(std::move(act)) {
        // Polls every 10 ms, the same way as the identity watch. When `act` is given, the window
        // counts again on every tick until `act` closes it.
        connect(&timer_, &QTimer::timeout, this, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (modal && modal->objectName() == name_) {
                ++shown;
                if (act_)
                    act_(modal);
                else
                    modal->close();
            }
        });
        // The watch acts only while the object is alive. Scoping a watch in a block limits it to
        // the steps inside that block.
        timer_.start(10);
    }
    int shown = 0;

  private:
    QString name_;
    std::function<void(QWidget*)> act_;
    QTimer timer_;
};

// Runs `steps` on the window named `name` once it is the active modal window.
void whenModal(const char* name, std::function<void(QWidget*)> steps) {
    // The timer has no parent. It is freed only by the deleteLater below, once a matching window
    // is seen.
    auto* timer = new QTimer;
    // `name` is captured as a raw pointer, so it must outlive the timer, as string literals do.
    QObject::connect(timer, &QTimer::timeout, [timer, name, steps] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || modal->objectName() != QLatin1String(name))
            return;
        // Stopping the timer first makes the steps run only once, even if they spin their own
        // event loop.
        timer->stop();
        timer->deleteLater();
        steps(modal);
    });
    timer->start(10);
}

} // namespace

class WiringTest : public QObject {
    Q_OBJECT

  private slots:
    // The viewer's print buttons preview this workstation's queued pages and its list; its "-"
    // buttons open the removal dialogs.
    void theViewerPreviewsItsQueuesAndOpensTheRemovalDialogs() {
        test::TestHome home;
        QVERIFY(test::completeIdentity(home.home()));
        test::ScriptedDialogs dialogs;
        ProgramRun run(home.home(), {}, makeCommandHooks);
        QVERIFY(run.start());
        TDMVesp& data = *run.data();
        test::ExaminationBuilder build(data);
        const int doctor = build.physician();
        const int exam = build.examination(doctor, build.patient(doctor), test::august(20, 9));
        // Eight readings are taken half an hour apart, starting at the examination's start.
        for (int half = 0; half < 8; ++half)
            build.measurement(test::august(20, 9).addSecs(half * 1800), 130, 80, 70);
        auto viewed = ViewedExamination::open(data, exam, measurementListTexts(*run.session()));
        QVERIFY(viewed);
        // Two curve pages are queued for this workstation, and the preview below expects exactly
        // these two.
        appendQueuedPage(data, viewed->curvePage());
        appendQueuedPage(data, viewed->curvePage());
        // A page another workstation of the same database queued is not this one's to print.
        Row foreign = data.append(u"VSVGprntemp");
        // The Munkahely value differs from this run's workstation, so this row must not be added
        // to the preview's page count.
        foreign.setText(u"Munkahely", QStringLiteral("reception:/home/anna/.local/share/diurna"));
        foreign.setInteger(u"Vizsaz", exam);
        data.post(foreign);

        auto database = std::make_shared<DatabaseWindows>(*run.session(), data);
        const ViewerHooks hooks = makeViewerHooks(run, database);
        QVERIFY(hooks.previewQueue && hooks.removeQueuedPage && hooks.printMeasurementList);
        // The Curve queue preview shows this workstation's two pages and no third from the foreign
        // row.
        hooks.previewQueue(*viewed, PrintQueueKind::Curve, false);
        QCOMPARE(ReportPreviewWindow::openWindows().size(), 1);
        QCOMPARE(ReportPreviewWindow::openWindows().at(0)->pageCount(), 2);
        // The measurement list opens a second preview of one page beside the first.
        hooks.printMeasurementList(*viewed);
        QCOMPARE(ReportPreviewWindow::openWindows().size(), 2);
        QCOMPARE(ReportPreviewWindow::openWindows().at(1)->pageCount(), 1);
        ReportPreviewWindow::closeAll();
        // Closing the previews may finish later in the event loop, so the check waits until the
        // list is empty.
        QTRY_VERIFY(ReportPreviewWindow::openWindows().isEmpty());

        ModalWatch watch("TprintdelKG");
        // The removal dialog opens for the Correlation queue, although no correlation page was
        // queued.
        hooks.removeQueuedPage(*viewed, PrintQueueKind::Correlation);
        QCOMPARE(watch.shown, 1);

        // "Print report" opens the composer; closing it empties this workstation's queues.
        ModalWatch composer("prnall");
        hooks.printReport(*viewed);
        QCOMPARE(composer.shown, 1);
        // After the composer is closed, the curve queue that held two pages is empty.
        QVERIFY(loadPrintQueues(data).curves.empty());
    }

    void sendAndTheProtocolMenuOpenTheProtocolSetUp() {
        test::TestHome home;
        QVERIFY(test::completeIdentity(home.home()));
        test::ScriptedDialogs dialogs;
        ProgramRun run(home.home(), {}, makeCommandHooks);
        QVERIFY(run.start());
        TDMVesp& data = *run.data();
        const int physician = post(data, "VizsOrv", {{"VezetekNev", QStringLiteral("Szabó")}});
        // The physician first: a new physician leaves no patient selected.
        CurrentSelection selection = data.selection();
        selection.vizsOrvAz = physician;
        data.postSelection(selection);
        selection = data.selection();
        selection.betegAz = post(data, "Beteg",
                                 {{"VizsOrvAz", physician},
                                  {"VezetekNev", QStringLiteral("Kiss")},
                                  {"KeresztNev", QStringLiteral("Anna")}});
        data.postSelection(selection);
        TVezpult& window = *run.mainWindow();
        window.show();

        ModalWatch setUp("TervDay");
        window.commandButton(MainCommand::SendProtocol)->click();
        // The watch closes the set-up at once. Each way into it is counted separately.
        QCOMPARE(setUp.shown, 1);
        window.findChild<QAction*>(QStringLiteral("mnuSend"))->trigger();
        // The menu item reaches the same set-up window as the button.
        QCOMPARE(setUp.shown, 2);
        QVERIFY(dialogs.messages.isEmpty());
        // The set-up made the physician's presets and the patient's period times.
        QCOMPARE(data.count(u"Period"), 4);
        QCOMPARE(data.count(u"MerTerv"), 1);
    }

    void receiveOpensTheViewerAndExaminationsTheList() {
        QTemporaryDir dir;
        const QString line = dir.filePath(QStringLiteral("monitor"));
        const QString memory = dir.filePath(QStringLiteral("monitor.state"));
        test::TestHome home;
        QVERIFY(test::completeIdentity(home.home()));
        test::ScriptedDialogs dialogs;
        ProgramRun run(home.home(), {}, makeCommandHooks);
        QVERIFY(run.start());
        TDMVesp& data = *run.data();
        const int physician = post(data, "VizsOrv", {{"VezetekNev", QStringLiteral("Szabó")}});
        CurrentSelection selection = data.selection();
        selection.vizsOrvAz = physician;
        data.postSelection(selection);
        selection = data.selection();
        selection.betegAz =
            post(data, "Beteg", {{"VizsOrvAz", physician}, {"VezetekNev", QStringLiteral("Kiss")}});
        data.postSelection(selection);
        TVezpult& window = *run.mainWindow();
        window.show();

        {
            // This watch lives only in this block. With no examination stored, the list opens and
            // is closed empty.
            ModalWatch emptyList("VizsDay");
            window.commandButton(MainCommand::Examinations)->click();
            QCOMPARE(emptyList.shown, 1);
        }

        // A monitor programmed for the patient and worn through the examination is on the
        // configured port.
        {
            // The simulator listens on a file path inside the temporary folder and keeps its
            // memory in the state file, so a later simulator process can reuse what was
            // programmed.
            test::SimulatorProcess monitor(line, {"--state", memory, "--family", "hex"});
            QVERIFY(monitor.ready());
            MeasurementPlan plan;
            // The plan starts at 21:50, five minutes after the 21:45 clock given to the send
            // below.
            plan.start = minuteStamp(2025, 8, 20, 21, 50);
            auto locks = reservationLocksFor(data);
            ProtocolSend request{physician, selection.betegAz,
                                 ensurePresets(data, physician).front(), plan,
                                 MonitorTarget::devicePath(line)};
            const auto sent = sendProtocol(
                data, *locks, request,
                [](const TransferRequest& r) {
                    SerialLinkOpener opener;
                    test::SkippingClock clock;
                    CancelFlag cancel;
                    LinkEvents quiet;
                    // This transfer uses a serial opener with the skipping clock, a fresh cancel
                    // flag and no event listener.
                    return runDeviceTransfer(PortSearch{}, r, opener, clock, cancel, quiet);
                },
                [] { return wallClock(QDate(2025, 8, 20), QTime(21, 45)); });
            QVERIFY(std::get<SentProtocol>(sent).succeeded());
        }
        // A separate one-shot run with --wear makes the stored monitor hold readings. A return
        // value of 0 means that run succeeded.
        QCOMPARE(test::SimulatorProcess::runOnce({"--state", memory, "--wear"}), 0);
        // A new simulator is started on the same line and state, this time without the family
        // option.
        test::SimulatorProcess monitor(line, {"--state", memory});
        QVERIFY(monitor.ready());
        // Receive searches for the port with this pattern and number, which point at the
        // simulator's line.
        QVERIFY(run.session()->settings.write(QStringLiteral("DEVICE"),
                                              QStringLiteral("PortPattern"), line));
        QVERIFY(run.session()->settings.write(QStringLiteral("DEVICE"), QStringLiteral("COM"), 1));

        // Receive downloads it in the transfer window, stores it and shows it in the viewer.
        ModalWatch viewer("TVizsDayMegj");
        window.commandButton(MainCommand::Receive)->click();
        // No message box appears during the download.
        QCOMPARE(dialogs.messageTexts(), QStringList{});
        QCOMPARE(viewer.shown, 1);
        // More than 50 readings were stored, so the worn examination arrived with its data.
        QVERIFY(data.count(u"MerErtek") > 50);

        // The list's Open shows the chosen examination in the viewer as well.
        ModalWatch list("VizsDay", [](QWidget* modal) {
            modal->findChild<QPushButton*>(QStringLiteral("btnOk"))->click();
        });
        window.commandButton(MainCommand::Examinations)->click();
        QCOMPARE(list.shown, 1);
        // The viewer watch from the Receive step is still alive and counts this second opening.
        QCOMPARE(viewer.shown, 2);
    }

    void aSendLeftHalfDoneIsRemovedAtTheStart() {
        test::TestHome home;
        QVERIFY(test::completeIdentity(home.home()));
        {
            // The database is opened and closed inside this block, so the run below opens it
            // afresh.
            auto data = TDMVesp::open(home.home(), ProgramSettings{});
            QVERIFY(data);
            // What a Send killed during its transfer leaves: a reserved examination row.
            post(**data, "Vizsgalat", {{"BetegAz", 1}, {"VizsOrvAz", 1}, {"VizsNev", 1}});
            // A complete row that the start must keep.
            post(**data, "Vizsgalat",
                 {{"BetegAz", 1},
                  {"VizsOrvAz", 1},
                  {"VizsNev", 1},
                  {"MuszTipus", QStringLiteral("D")},
                  {"StartIdo", 45889.9}});
        }
        test::ScriptedDialogs dialogs;
        ProgramRun run(home.home(), {}, makeCommandHooks);
        QVERIFY(run.start());
        // Only the complete row survives the start.
        QCOMPARE(run.data()->count(u"Vizsgalat"), 1);
        QCOMPARE(run.data()->select(u"Vizsgalat").rows().front().text(u"MuszTipus"),
                 QStringLiteral("D"));
    }

    void theViewersSaveWritesTheExchangeFileAndTheReportIntoTheChosenFolder() {
        test::TestHome home;
        QVERIFY(test::completeIdentity(home.home()));
        QTemporaryDir folder;
        test::ScriptedDialogs dialogs;
        // This answer is used the first time the program asks for a folder.
        dialogs.folderAnswers << folder.path();
        ProgramRun run(home.home(), {}, makeCommandHooks);
        QVERIFY(run.start());
        TDMVesp& data = *run.data();
        const test::BuiltExamination built = test::buildExamination(data);
        // The physician first: a new physician leaves no patient selected.
        CurrentSelection selection = data.selection();
        selection.vizsOrvAz = built.vizsOrvAz;
        data.postSelection(selection);
        selection = data.selection();
        selection.betegAz = built.betegAz;
        data.postSelection(selection);
        TVezpult& window = *run.mainWindow();
        window.show();

        bool saved = false;
        // Registered before the list opens, because the viewer opens modally from inside the
        // list's own modal loop.
        whenModal("TVizsDayMegj", [&](QWidget* viewer) {
            auto* send = viewer->findChild<QPushButton*>(QStringLiteral("btnSend"));
            auto* save = viewer->findChild<QPushButton*>(QStringLiteral("btnEmSave"));
            // Send and Save must both be enabled, which needs the built examination to be
            // complete.
            QVERIFY(send && send->isEnabled());
            QVERIFY(save && save->isEnabled());
            save->click();
            saved = true;
            viewer->close();
        });
        ModalWatch list("VizsDay", [](QWidget* modal) {
            modal->findChild<QPushButton*>(QStringLiteral("btnOk"))->click();
        });
        window.commandButton(MainCommand::Examinations)->click();
        // If the viewer never ran its steps, the messages shown meanwhile are printed as the
        // reason.
        QVERIFY2(saved, qPrintable(dialogs.messageTexts().join(QLatin1Char('|'))));

        // The fixture's physician Kovács and patient Szőke, as the viewer's fields show them.
        const QStringList files = QDir(folder.path()).entryList(QDir::Files, QDir::Name);
        QCOMPARE(files.size(), 2);
        // Both file names start with the physician's and the patient's names in parentheses, taken
        // from the viewer's fields.
        QVERIFY2(files[0].startsWith(QStringLiteral("(Kovács ")), qPrintable(files[0]));
        QVERIFY(files[0].contains(QStringLiteral(")(Szőke ")));
        QVERIFY(files[0].endsWith(QStringLiteral(").pdf")));
        QVERIFY(files[1].endsWith(QStringLiteral(").vsc")));
        QFile report(folder.filePath(files[0]));
        QVERIFY(report.open(QIODevice::ReadOnly));
        // The report begins with the PDF header.
        QCOMPARE(report.read(5), QByteArray("%PDF-"));
        // Only a lower bound on the exchange file's size is checked.
        QVERIFY(QFileInfo(folder.filePath(files[1])).size() >= 62272);
        // The save shows one wait notice and ends with a single message that lists the files.
        QCOMPARE(dialogs.waitTexts, QStringList{QStringLiteral("Please wait...")});
        QCOMPARE(dialogs.messageTexts().size(), 1);
        QVERIFY(dialogs.messageTexts()[0].startsWith(QStringLiteral("Files saved: ")));
    }

    void theViewersExportWritesAFhirBundleOrACsvTableByTheChosenName() {
        test::TestHome home;
        QVERIFY(test::completeIdentity(home.home()));
        QTemporaryDir folder;
        test::ScriptedDialogs dialogs;
        // A name without a suffix becomes a bundle; ".csv" picks the table.
        dialogs.fileAnswers << folder.filePath(QStringLiteral("Szőke"))
                            << folder.filePath(QStringLiteral("readings.csv"));
        ProgramRun run(home.home(), {}, makeCommandHooks);
        QVERIFY(run.start());
        TDMVesp& data = *run.data();
        const test::BuiltExamination built = test::buildExamination(data);
        CurrentSelection selection = data.selection();
        selection.vizsOrvAz = built.vizsOrvAz;
        data.postSelection(selection);
        selection = data.selection();
        selection.betegAz = built.betegAz;
        data.postSelection(selection);
        TVezpult& window = *run.mainWindow();
        window.show();

        bool exported = false;
        whenModal("TVizsDayMegj", [&](QWidget* viewer) {
            auto* button = viewer->findChild<QPushButton*>(QStringLiteral("btnExport"));
            QVERIFY(button && button->isEnabled());
            // Each click asks for a file name once, so two clicks use both answers.
            button->click();
            button->click();
            exported = true;
            viewer->close();
        });
        ModalWatch list("VizsDay", [](QWidget* modal) {
            modal->findChild<QPushButton*>(QStringLiteral("btnOk"))->click();
        });
        window.commandButton(MainCommand::Examinations)->click();
        QVERIFY2(exported, qPrintable(dialogs.messageTexts().join(QLatin1Char('|'))));

        // The bare name became "<name>.json".
        QFile bundle(folder.filePath(QStringLiteral("Szőke.json")));
        QVERIFY(bundle.open(QIODevice::ReadOnly));
        QCOMPARE(QJsonDocument::fromJson(bundle.readAll()).object()[QStringLiteral("resourceType")],
                 QStringLiteral("Bundle"));
        QFile table(folder.filePath(QStringLiteral("readings.csv")));
        QVERIFY(table.open(QIODevice::ReadOnly));
        // Only the CSV's header line is checked.
        QVERIFY(table.readLine().startsWith("time,systolic,diastolic,map,pulse,valid,awake"));
        // Each export reports its full path, in the same order as the clicks.
        QCOMPARE(dialogs.messageTexts(),
                 (QStringList{QStringLiteral("The examination was exported to %1.")
                                  .arg(folder.filePath(QStringLiteral("Szőke.json"))),
                              QStringLiteral("The examination was exported to %1.")
                                  .arg(folder.filePath(QStringLiteral("readings.csv")))}));
    }

    void anExchangeFileHandedOverIsImportedAndTheRunEnds() {
        QTemporaryDir files;
        const QString path = files.filePath(QStringLiteral("Szőke Árpád.vsc"));
        {
            // The sender's home exists only inside this block. Only the written file in the
            // temporary folder is left afterwards.
            test::TestHome sender;
            auto db = TDMVesp::open(sender.home(), ProgramSettings{});
            QVERIFY(db);
            const test::BuiltExamination built = test::buildExamination(**db);
            ProgramSettings settings;
            // The file is written with these exchange settings and enciphered. The receiving run
            // below must read it with its own settings.
            settings.exchange = {QStringLiteral("quarvelik"), QStringLiteral("CP1250")};
            QVERIFY(WriteExchangeFile(**db, settings, path, built.vizsAz, ExportForm::Enciphered));
        }
        test::TestHome home;
        QVERIFY(test::completeIdentity(home.home()));
        test::ScriptedDialogs dialogs;
        ProgramRun run(home.home(), {}, makeCommandHooks);
        // The file is handed off before the start, the same way as a file passed when the program
        // is launched.
        run.handOff(path);
        QVERIFY(run.start());
        TVezpult& window = *run.mainWindow();
        window.show();
        // Importing a handed-off file ends the run, so the main window hides itself once the
        // import is done.
        QTRY_VERIFY(!window.isVisible());
        QCOMPARE(run.data()->count(u"Vizsgalat"), 1);
        // The import deletes the handed-off file.
        QVERIFY(!QFileInfo::exists(path));
        // The second message is taken from the session's texts by its number, not written out
        // here.
        QCOMPARE(dialogs.messageTexts(),
                 (QStringList{QStringLiteral("The examination has been imported."),
                              run.session()->text(158, "")}));
    }
};

DIURNA_WINDOW_TEST_MAIN(WiringTest)

#include "WiringTest.moc"
