// The main window's Receive and the examination list with the real data module on SQLite, the
// scripted Dialogs, and the monitor simulator on a pseudo-terminal behind the configured port.

#include "examinations/ui/ExaminationWindows.h"

#include "ScriptedDialogs.h"
#include "SimulatorProcess.h"
#include "SkippingClock.h"
#include "TestSession.h"
#include "WindowTestMain.h"
#include "database/DataModule.h"
#include "device/CancelFlag.h"
#include "device/DeviceTransfer.h"
#include "device/SerialLinkOpener.h"
#include "examinations/PresetStore.h"
#include "examinations/ProtocolSend.h"
#include "examinations/ReservationLocks.h"
#include "examinations/ui/VizsDay.h"
#include "frame/WallClock.h"

#include <QAbstractButton>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>

using namespace diurna;

namespace {

// Looks up a control anywhere under the window by object name and takes the first match; a missing
// name stops the whole run through qFatal, naming the control and the window, instead of failing
// one test.
template <typename T = QWidget> T* child(const QWidget* window, const char* name) {
    T* found = window->findChild<T*>(QLatin1String(name));
    if (!found)
        qFatal("no %s in %s", name, qPrintable(window->objectName()));
    return found;
}

// Runs `step` as soon as a modal window of that name is up (inside its exec()).
void whenModal(const char* name, std::function<void(QWidget*)> step) {
    // The timer has no parent and checks every 5 ms from the event loop that the modal window's
    // exec() runs. The call must therefore come before the code that opens the window, which
    // blocks until the window closes.
    auto* timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, name, step = std::move(step)] {
        QWidget* modal = QApplication::activeModalWidget();
        // Other modal windows are passed over, and polling goes on until a window of the right
        // name is active.
        if (!modal || modal->objectName() != QLatin1String(name))
            return;
        // The timer is stopped and deleted on the first match, so the step runs only once.
        timer->stop();
        timer->deleteLater();
        step(modal);
        // If the step did not close the window itself, rejecting it ends exec(); the cast treats
        // the modal widget as a QDialog.
        if (modal->isVisible())
            static_cast<QDialog*>(modal)->reject();
    });
    timer->start();
}

// Raises the cancel flag once the transfer has made some progress.
class CancelPartWay : public LinkEvents {
  public:
    explicit CancelPartWay(CancelFlag& cancel) : cancel_(cancel) {}
    // The total is ignored; the flag is raised once three units are reported done, and again on
    // each later report.
    void progress(int done, int) override {
        if (done >= 3)
            cancel_.raise();
    }

  private:
    CancelFlag& cancel_;
};

// A practice with one physician and one patient selected, on a fresh home folder.
struct Practice {
    // Members are built in declaration order, so home exists before makeSession uses it. The data
    // module, locks and rows exist before the windows are made, and a failed open stops the run.
    explicit Practice(const QString& language = QStringLiteral("Eng.msg"))
        : session(test::makeSession(home, language)) {
        auto database = TDMVesp::open(home.home(), session->settings.values());
        if (!database)
            qFatal("%s", qPrintable(database.error()));
        data = std::move(*database);
        locks = reservationLocksFor(*data);
        // The physician is posted first because newPatient files each patient under it.
        physician = post("VizsOrv", {{"VezetekNev", QStringLiteral("Szabó")},
                                     {"KeresztNev", QStringLiteral("Éva")}});
        patient = newPatient(QStringLiteral("Kiss"), QStringLiteral("Anna"));
        select(patient);
        windows = std::make_unique<ExaminationWindows>(*session, *data, ports());
        // The viewer hook records what the windows would open, so tests check the request instead
        // of a viewer window.
        windows->setViewerHook([this](const ExaminationToOpen& e) { opened.push_back(e); });
    }

    int post(const char* table, const ColumnValues& values) {
        // Appends a row to the named table, sets each given column, posts the row and returns its
        // key.
        Row row = data->append(QString::fromLatin1(table));
        for (const auto& [column, value] : values)
            row.setValue(column, value);
        data->post(row);
        return row.key();
    }
    int newPatient(const QString& family, const QString& given = QString()) {
        return post("Beteg",
                    {{"VizsOrvAz", physician}, {"VezetekNev", family}, {"KeresztNev", given}});
    }
    // Makes the practice physician and the given patient the current selection.
    void select(int betegAz) {
        CurrentSelection selection = data->selection();
        selection.vizsOrvAz = physician;
        selection.betegAz = betegAz;
        data->postSelection(selection);
    }
    // An examination as programming and downloading leave it.
    int examination(int number, const char* state, bool downloaded, int betegAz = -1) {
        // A betegAz of -1 stands for the practice patient; LekerdIdo is added only for a
        // downloaded examination.
        ColumnValues values{{"VizsOrvAz", physician},
                            {"BetegAz", betegAz == -1 ? patient : betegAz},
                            {"MuszTipus", QStringLiteral("D")},
                            {"VizsNev", number},
                            {"VizsTipus", QLatin1String(state)},
                            {"StartIdo", 45889.9},
                            {"FelProgIdo", 45889.90625}}; // 2025-08-20 21:45
        if (downloaded)
            values.push_back({"LekerdIdo", 45890.375}); // 2025-08-21 09:00
        return post("Vizsgalat", values);
    }
    // Each call gives a new serial opener and a new skipping clock.
    static TransferPorts ports() {
        return {std::make_shared<SerialLinkOpener>(), std::make_shared<test::SkippingClock>()};
    }
    // Points the configured port at the given line: the pattern is the line's path, and COM is set
    // to 1.
    void monitorOn(const QString& line) {
        QVERIFY(
            session->settings.write(QStringLiteral("DEVICE"), QStringLiteral("PortPattern"), line));
        QVERIFY(session->settings.write(QStringLiteral("DEVICE"), QStringLiteral("COM"), 1));
    }
    // A Send of 24 hours from 2025-08-20 21:50 on the simulator's line, cancelled part-way
    // when asked.
    SentProtocol send(const QString& line, int betegAz, bool cancelPartWay = false) {
        // Only the plan's start is set; the protocol uses the first of the physician's presets
        // that ensurePresets returns.
        MeasurementPlan plan;
        plan.start = minuteStamp(2025, 8, 20, 21, 50);
        ProtocolSend request{physician, betegAz, ensurePresets(*data, physician).front(), plan,
                             MonitorTarget::devicePath(line)};
        // sendProtocol gets its transfer and its clock as functions. The transfer builds its own
        // opener, skipping clock, cancel flag and events on each call, and the clock answers 21:45
        // on the plan's day, five minutes before the start.
        auto sent = sendProtocol(
            *data, *locks, request,
            [cancelPartWay](const TransferRequest& r) {
                SerialLinkOpener opener;
                test::SkippingClock clock;
                CancelFlag cancel;
                LinkEvents quiet;
                CancelPartWay cancelling(cancel);
                LinkEvents& events = cancelPartWay ? cancelling : quiet;
                return runDeviceTransfer(PortSearch{}, r, opener, clock, cancel, events);
            },
            [] { return wallClock(QDate(2025, 8, 20), QTime(21, 45)); });
        // std::get throws when sendProtocol returned anything but a SentProtocol, which ends the
        // test with an exception.
        return std::get<SentProtocol>(sent);
    }
    // The tree named lbVizsgalat in the examination-list window.
    QTreeWidget* list() const { return child<QTreeWidget>(&windows->list(), "lbVizsgalat"); }
    int count(const char* table) const { return data->count(QString::fromLatin1(table)); }

    // Declared first, the home folder outlives the session and data module that use it; windows is
    // declared after data and session, so it is destroyed before them.
    test::TestHome home;
    std::unique_ptr<Session> session;
    std::unique_ptr<TDMVesp> data;
    std::unique_ptr<ReservationLocks> locks;
    test::ScriptedDialogs dialogs;
    int physician = -1;
    int patient = -1;
    std::unique_ptr<ExaminationWindows> windows;
    std::vector<ExaminationToOpen> opened;
};

} // namespace

class ExaminationWindowsTest : public QObject {
    Q_OBJECT

  private slots:
    void theListShowsEachStateWithItsPictureAndTimes() {
        Practice p;
        const int programmed = p.examination(1, "L", false);
        p.examination(2, "F", true);
        p.examination(3, "Z", true);
        // Neither a reservation nor another patient's examination is listed.
        p.post("Vizsgalat", {{"VizsOrvAz", p.physician}, {"BetegAz", p.patient}, {"VizsNev", 4}});
        p.examination(1, "F", true, p.newPatient(QStringLiteral("Nagy")));

        QStringList lines;
        QList<qint64> pictures;
        QString patientShown;
        bool deleteEnabled = false;
        // The list opens modally, so its contents are read inside the window, before it closes.
        whenModal("VizsDay", [&](QWidget* window) {
            patientShown = child<QLineEdit>(window, "ePaci")->text();
            deleteEnabled = child<QPushButton>(window, "btnDel")->isEnabled();
            QTreeWidget* list = p.list();
            for (int i = 0; i < list->topLevelItemCount(); ++i) {
                const QTreeWidgetItem* item = list->topLevelItem(i);
                lines << item->text(0) + QLatin1Char('|') + item->text(1) + QLatin1Char('|') +
                             item->text(2);
                QVERIFY(!item->icon(0).isNull());
                pictures << item->icon(0).pixmap(16).toImage().cacheKey();
            }
            QCOMPARE(list->currentItem(), list->topLevelItem(2)); // the last line
        });
        // Runs the window's exec(); the step set up above runs inside it and closes it.
        p.windows->examinationList();
        QCOMPARE(patientShown, QStringLiteral("Kiss Anna"));
        // There are three lines for the three listed examinations, each with its programming time
        // and its download time; the programmed one shows text 189 where a download time would be.
        QCOMPARE(lines, (QStringList{
                            "Examination #1|20/08/2025 21:45|" + p.session->text(189, ""),
                            "Examination #2|20/08/2025 21:45|21/08/2025 09:00",
                            "Examination #3|20/08/2025 21:45|21/08/2025 09:00",
                        }));
        QVERIFY(deleteEnabled);
        // Checking the opening words shows that text 189 is a real message, so the comparison
        // above cannot pass on two empty strings.
        QVERIFY(p.session->text(189, "").startsWith(QStringLiteral("Not downloaded")));
        Q_UNUSED(programmed);
    }

    void statePicturesComeFromThePicturesFolder() {
        Practice p;
        p.examination(1, "L", false);
        p.examination(2, "F", true);
        p.examination(3, "Z", true);
        // fill() builds the list without showing the window, so no modal step is needed.
        p.windows->list().fill();
        QTreeWidget* list = p.list();
        QSet<qint64> distinct;
        for (int i = 0; i < 3; ++i) {
            const QImage picture = list->topLevelItem(i)->icon(0).pixmap(32).toImage();
            QVERIFY(!picture.isNull());
            distinct.insert(picture.cacheKey());
        }
        // "L" is Lekuldott.bmp, as the folder holds it.
        const QImage lekuldott(p.home.home().picturesDir() + QStringLiteral("/Lekuldott.bmp"));
        QVERIFY(!lekuldott.isNull());
        // Scaling the icon to the bitmap's own size lets one middle pixel be compared with the
        // file.
        const QImage shown = list->topLevelItem(0)->icon(0).pixmap(lekuldott.size()).toImage();
        const QPoint middle(lekuldott.width() / 2, lekuldott.height() / 2);
        QCOMPARE(shown.pixelColor(middle).rgb(), lekuldott.pixelColor(middle).rgb());
    }

    void deletingAsksFirstAndTheOnlyExaminationLeavesDeleteDisabled() {
        Practice p;
        const int only = p.examination(1, "F", true);
        // A reading attached to the examination shows that deleting the examination also deletes
        // its readings.
        p.post("MerErtek", {{"VizsAz", only},
                            {"MeresSzam", 1},
                            {"MeresIdo", 45889.95},
                            {"Ebren", false},
                            {"Normal", true},
                            {"Esemeny", 0}});
        p.windows->list().fill();
        QTreeWidget* list = p.list();
        auto* del = child<QPushButton>(&p.windows->list(), "btnDel");
        QVERIFY(del->isEnabled());

        // The Delete key asks exactly like the button; No keeps it.
        p.dialogs.messageAnswers = {DialogResult::No};
        QTest::keyClick(list, Qt::Key_Delete);
        // The Delete key asks one question, text 292, and the answer No leaves the row in place.
        QCOMPARE(p.dialogs.messageTexts(), QStringList{p.session->text(292, "")});
        QCOMPARE(p.dialogs.messages.front().kind, MessageKind::Question);
        QCOMPARE(p.count("Vizsgalat"), 1);

        p.dialogs.messageAnswers = {DialogResult::Yes};
        // The button asks the same question; Yes removes the examination, its reading and its
        // line, and Delete is disabled once the list is empty.
        del->click();
        QCOMPARE(p.dialogs.messages.size(), 2);
        QCOMPARE(p.count("Vizsgalat"), 0);
        QCOMPARE(p.count("MerErtek"), 0);
        QCOMPARE(list->topLevelItemCount(), 0);
        QVERIFY(!del->isEnabled());
    }

    void openHandsTheChosenExaminationToTheViewer() {
        Practice p;
        const int programmed = p.examination(1, "L", false);
        const int downloaded = p.examination(2, "F", true);
        whenModal("VizsDay", [&](QWidget*) {
            // Return on the list presses the window's default button, which hands the current line
            // to the viewer and closes the window.
            p.list()->setCurrentItem(p.list()->topLevelItem(0));
            QTest::keyClick(p.list(), Qt::Key_Return); // the default button
        });
        p.windows->examinationList();
        QCOMPARE(p.opened.size(), size_t(1));
        // ExaminationToOpen carries the examination key, its number and a flag; the programmed one
        // gives true here and the downloaded one below gives false.
        QCOMPARE(p.opened.back(), (ExaminationToOpen{programmed, 1, true}));
        QVERIFY(!p.windows->list().isVisible());

        whenModal("VizsDay", [&](QWidget*) {
            QTreeWidgetItem* last = p.list()->topLevelItem(1);
            const QPoint where = p.list()->visualItemRect(last).center();
            // A double-click is a click and a second press on the same line.
            QTest::mouseClick(p.list()->viewport(), Qt::LeftButton, {}, where);
            QTest::mouseDClick(p.list()->viewport(), Qt::LeftButton, {}, where);
        });
        p.windows->examinationList();
        QCOMPARE(p.opened.size(), size_t(2));
        QCOMPARE(p.opened.back(), (ExaminationToOpen{downloaded, 2, false}));
    }

    void openOnAnEmptyListSaysNoExamination() {
        Practice p;
        bool stayed = false;
        whenModal("VizsDay", [&](QWidget* window) {
            // OK on an empty list does not close the window; text 235 is the only message, and
            // nothing is opened.
            child<QPushButton>(window, "btnOk")->click();
            stayed = window->isVisible();
            QVERIFY(!child<QPushButton>(window, "btnDel")->isEnabled());
        });
        p.windows->examinationList();
        QVERIFY(stayed);
        QCOMPARE(p.dialogs.messageTexts(), QStringList{p.session->text(235, "")});
        QVERIFY(p.opened.empty());
    }

    void captionsFitAndHaveMnemonicsInEveryLanguage() {
        // Each language gets its own practice and home folder, with one programmed and one closed
        // examination, so the columns have lines to fit.
        for (const QString& language :
             {QStringLiteral("Eng.msg"), QStringLiteral("Hun.msg"), QStringLiteral("Cze.msg")}) {
            Practice p(language);
            p.examination(1, "L", false);
            p.examination(2, "Z", true);
            VizsDay& window = p.windows->list();
            window.fill();
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            QVERIFY(window.windowTitle().endsWith(p.session->text(193, "")));
            QSet<QChar> mnemonics;
            for (QPushButton* button : window.findChildren<QPushButton*>()) {
                // A button narrower than its minimum size hint would cut its caption.
                QVERIFY2(button->width() >= button->minimumSizeHint().width(),
                         qPrintable(language + QStringLiteral(": ") + button->text()));
                // The first & followed by anything but another & marks the mnemonic, since && is a
                // literal ampersand.
                const qsizetype amp =
                    button->text().indexOf(QRegularExpression(QStringLiteral("&[^&]")));
                QVERIFY2(amp >= 0, qPrintable(language + QStringLiteral(": ") + button->text()));
                // Mnemonics are compared without case, so two buttons with the same letter fail
                // the test.
                const QChar key = button->text().at(amp + 1).toLower();
                QVERIFY2(!mnemonics.contains(key),
                         qPrintable(language + QStringLiteral(": ") + button->text()));
                mnemonics.insert(key);
            }
            for (QLabel* label : window.findChildren<QLabel*>())
                QVERIFY2(label->width() >= label->minimumSizeHint().width(),
                         qPrintable(language + QStringLiteral(": ") + label->text()));
            // Every column shows its heading and its widest line whole.
            QTreeWidget* list = p.list();
            const QHeaderView* header = list->header();
            for (int column = 0; column < 3; ++column) {
                const QString heading = list->headerItem()->text(column);
                // A heading needs its text width plus 12 pixels; lines need their width plus 40 in
                // column 0 and plus 12 in the other columns.
                int widest = header->fontMetrics().horizontalAdvance(heading) + 12;
                for (int i = 0; i < list->topLevelItemCount(); ++i)
                    widest = std::max(widest, list->fontMetrics().horizontalAdvance(
                                                  list->topLevelItem(i)->text(column)) +
                                                  (column == 0 ? 40 : 12));
                QVERIFY2(header->sectionSize(column) >= widest,
                         qPrintable(language + QStringLiteral(": ") + heading));
            }
            // Rejected so that the next language starts with this window closed.
            window.reject();
        }
    }

    void receiveStoresTheMonitorAndOpensItsExamination() {
        // The temporary folder holds the simulator's line and its state file, and both go when it
        // does.
        QTemporaryDir dir;
        const QString line = dir.filePath(QStringLiteral("monitor"));
        const QString memory = dir.filePath(QStringLiteral("monitor.state"));
        Practice p;
        p.monitorOn(line);
        int vizsAz = -1;
        {
            // Started with a state file, so what the monitor holds outlives the process; the block
            // ends this simulator before the same file is used again.
            test::SimulatorProcess monitor(line, {"--state", memory, "--family", "hex"});
            QVERIFY(monitor.ready());
            vizsAz = p.send(line, p.patient).vizsAz;
        }
        // A one-shot run on the same state file must exit with 0 before the monitor is started
        // again.
        QCOMPARE(test::SimulatorProcess::runOnce({"--state", memory, "--wear"}), 0);
        // Another patient is selected meanwhile: the examination's own one becomes current.
        p.select(p.newPatient(QStringLiteral("Nagy")));
        // Started again on the same line and state file, the simulator holds the plan sent above.
        test::SimulatorProcess monitor(line, {"--state", memory});
        QVERIFY(monitor.ready());
        // receive() stores the monitor's readings under the sent examination and hands that
        // examination to the viewer without any message.
        p.windows->receive();
        QCOMPARE(p.dialogs.messages.size(), 0);
        QCOMPARE(p.opened.size(), size_t(1));
        QCOMPARE(p.opened.front(), (ExaminationToOpen{vizsAz, 1, false}));
        QCOMPARE(p.data->selection().betegAz, p.patient);
        QVERIFY(p.data->count(u"MerErtek", {{"VizsAz", vizsAz}}) > 50);
        // Its planned end is past: closed.
        QCOMPARE(p.data->locateKey(u"Vizsgalat", vizsAz)->text(u"VizsTipus"), QStringLiteral("Z"));
    }

    void anInterruptedProgrammingIsReportedAndNothingIsStored() {
        QTemporaryDir dir;
        const QString line = dir.filePath(QStringLiteral("monitor"));
        Practice p;
        p.monitorOn(line);
        // The block family, with no state file, so the monitor lives only as long as this process.
        test::SimulatorProcess monitor(line, {"--family", "block"});
        QVERIFY(monitor.ready());
        const int a = p.newPatient(QStringLiteral("A"));
        const int b = p.newPatient(QStringLiteral("B"));
        const int c = p.newPatient(QStringLiteral("C"));
        // Patient A's send completes. B's is cancelled part-way, after the transfer reports the
        // monitor already overwritten.
        QVERIFY(p.send(line, a).succeeded());
        const SentProtocol cancelled = p.send(line, b, true);
        QVERIFY(cancelled.transfer.program.monitorOverwritten);
        // C, who has no examination, is selected before receive.
        p.select(c);
        const int examinations = p.count("Vizsgalat");

        // Receiving gives texts 183 and 234, opens nothing, stores no readings, adds no
        // examination row and leaves C selected.
        p.windows->receive();
        QCOMPARE(p.dialogs.messageTexts(),
                 (QStringList{p.session->text(183, ""), p.session->text(234, "")}));
        // The transfer window says what to do.
        QCOMPARE(p.dialogs.messages.front().lines.value(1), p.session->text(1160, ""));
        QVERIFY(p.opened.empty());
        QCOMPARE(p.count("Vizsgalat"), examinations);
        QCOMPARE(p.count("MerErtek"), 0);
        QCOMPARE(p.data->count(u"Vizsgalat", {{"BetegAz", c}}), 0);
        QCOMPARE(p.data->selection().betegAz, c);
    }
};

DIURNA_WINDOW_TEST_MAIN(ExaminationWindowsTest)

#include "ExaminationWindowsTest.moc"
