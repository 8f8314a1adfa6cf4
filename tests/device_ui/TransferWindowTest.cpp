// The transfer window: it closes itself on every outcome, reports failures in one message box,
// stops the port search on Esc, and leaves the port closed after a Cancel.

#include "MonitorState.h"
#include "ScriptedDialogs.h"
#include "SimulatorProcess.h"
#include "SkippingClock.h"
#include "TestSession.h"
#include "WindowTestMain.h"
#include "device/Handshake.h"
#include "device/SerialLink.h"
#include "device/SerialLinkOpener.h"
#include "device/block/BlockHeaderImage.h"
#include "device/ui/TVS_IOForm.h"
#include "examinations/MeasurementTimes.h"
#include "examinations/ProgrammingRecords.h"

#include <QDir>
#include <QFileInfo>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <atomic>

using namespace diurna;

Q_DECLARE_METATYPE(diurna::DeviceOutcome)
Q_DECLARE_METATYPE(diurna::TransferMode)

namespace {

TransferPorts simulatorPorts() {
    return {std::make_shared<SerialLinkOpener>(), std::make_shared<test::SkippingClock>()};
}

ProgramRequest programRequest() {
    MeasurementPlan plan;
    plan.start = minuteStamp(2025, 8, 20, 21, 50);
    ProgramRequest request;
    request.exam = examRecordForPlan(plan, 17);
    request.identification = identificationForProgramming();
    request.stamps = measurementTimes(plan);
    return request;
}

TransferRequest requestFor(TransferMode mode, const QString& line) {
    const MonitorTarget target = MonitorTarget::devicePath(line);
    return mode == TransferMode::Program ? TransferRequest::programming(programRequest(), target)
                                         : TransferRequest::downloading({}, target);
}

// Descriptors of this process open on the terminal behind `line`.
int descriptorsOpenOn(const QString& line) {
    const QString device = QFileInfo(line).canonicalFilePath();
    int count = 0;
    for (const QFileInfo& fd : QDir(QStringLiteral("/proc/self/fd")).entryInfoList(QDir::System))
        count += !device.isEmpty() && fd.symLinkTarget() == device;
    return count;
}

// Device files that do not exist; on one of them the test steps in before it is tried.
class WatchedOpener : public LinkOpener {
  public:
    std::function<void(const QString&)> beforeOpening;
    QStringList opened;

    Expected<std::unique_ptr<ByteLink>> open(const QString& devicePath) override {
        opened << devicePath;
        if (beforeOpening)
            beforeOpening(devicePath);
        return Failure{QStringLiteral("No such file or directory")};
    }
};

// Serial device files whose links tell the test about every wake-up string written.
class WakeUpCountingOpener : public LinkOpener {
  public:
    std::function<void()> onWakeUp;
    std::atomic<int> wakeUps{0};

    Expected<std::unique_ptr<ByteLink>> open(const QString& devicePath) override {
        auto link = SerialLink::open(devicePath);
        if (!link)
            return Failure{link.error()};
        return std::unique_ptr<ByteLink>(std::make_unique<Counting>(std::move(*link), *this));
    }

  private:
    class Counting : public ByteLink {
      public:
        Counting(std::unique_ptr<SerialLink> inner, WakeUpCountingOpener& owner)
            : inner_(std::move(inner)), owner_(owner) {}
        Outcome configureLine(std::optional<int> baud) override {
            return inner_->configureLine(baud);
        }
        void setTimeouts(const LinkTimeouts& timeouts) override { inner_->setTimeouts(timeouts); }
        void watchCancel(const CancelFlag* cancel) override { inner_->watchCancel(cancel); }
        bool write(std::span<const uint8_t> bytes) override {
            const bool written = inner_->write(bytes);
            if (bytes.size() == kWakeUpString.size() && ++owner_.wakeUps == 1 && owner_.onWakeUp)
                owner_.onWakeUp();
            return written;
        }
        using ByteLink::write;
        size_t read(std::span<uint8_t> buffer) override { return inner_->read(buffer); }
        bool flush() override { return inner_->flush(); }
        void discardInput() override { inner_->discardInput(); }
        Outcome setDtr(bool on) override { return inner_->setDtr(on); }
        Outcome setRts(bool on) override { return inner_->setRts(on); }
        void close() override { inner_->close(); }
        bool lineLost() const override { return inner_->lineLost(); }
        QString lastError() const override { return inner_->lastError(); }

      private:
        std::unique_ptr<SerialLink> inner_;
        WakeUpCountingOpener& owner_;
    };
};

// A block-family memory that a programming left with its mark: it was cut short.
QString interruptedMonitorState(const QTemporaryDir& dir) {
    sim::MonitorState state = sim::MonitorState::fresh(300, "A1234");
    const BlockData mark = BlockHeaderImage::programmingMark();
    std::copy(mark.begin(), mark.end(), state.flash.begin());
    const QString path = dir.filePath(QStringLiteral("interrupted.state"));
    return state.save(path) ? path : QString();
}

} // namespace

class TransferWindowTest : public QObject {
    Q_OBJECT

  private slots:
    void captionNamesTheModel_data() {
        QTest::addColumn<int>("deviceType");
        QTest::addColumn<QString>("ending");
        QTest::newRow("VS1") << 1 << QStringLiteral(" (VS1)");
        QTest::newRow("VS2") << 2 << QStringLiteral(" (VS2)");
        QTest::newRow("VS3") << 3 << QStringLiteral(" (VS2)");
    }
    void captionNamesTheModel() {
        QFETCH(int, deviceType);
        QFETCH(QString, ending);
        test::TestHome home;
        auto session = test::makeSession(home);
        QVERIFY(session->settings.write(QStringLiteral("DEVICE"), QStringLiteral("DeviceType"),
                                        deviceType));
        TVS_IOForm window(*session);
        window.setMode(TransferMode::Download);
        window.show();
        QCOMPARE(window.windowTitle(), session->text(182, "") + ending);
        QCOMPARE(window.size(), QSize(406, 123));
        auto* cancel = window.findChild<QPushButton*>(QStringLiteral("BtnCancel"));
        QVERIFY(cancel);
        QCOMPARE(cancel->text(), session->text(14, ""));
        QVERIFY(!window.findChild<QProgressBar*>(QStringLiteral("Gaucommtime"))->isVisible());
    }

    // Cancel shows its whole caption in every language, its right edge where it was designed.
    void cancelFitsItsCaptionInEveryLanguage() {
        for (const QString& language :
             {QStringLiteral("Eng.msg"), QStringLiteral("Hun.msg"), QStringLiteral("Cze.msg")}) {
            test::TestHome home;
            auto session = test::makeSession(home, language);
            TVS_IOForm window(*session);
            window.setMode(TransferMode::Program);
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            auto* cancel = window.findChild<QPushButton*>(QStringLiteral("BtnCancel"));
            QCOMPARE(cancel->text(), session->text(14, ""));
            QVERIFY2(cancel->width() >= cancel->sizeHint().width(), qPrintable(language));
            QCOMPARE(cancel->geometry().right() + 1, 398);
            QVERIFY(window.rect().contains(cancel->geometry()));
        }
    }

    void closesItselfOnEveryOutcome_data() {
        QTest::addColumn<QStringList>("simulator"); // empty: no monitor on the line
        QTest::addColumn<TransferMode>("mode");
        QTest::addColumn<DeviceOutcome>("outcome");
        QTest::addColumn<int>("messageBoxes");
        using M = TransferMode;
        using O = DeviceOutcome;
        QTest::newRow("hex download")
            << QStringList{"--family", "hex"} << M::Download << O::Done << 0;
        QTest::newRow("block program")
            << QStringList{"--family", "block"} << M::Program << O::Done << 0;
        QTest::newRow("bad header")
            << QStringList{"--family", "block"} << M::Download << O::BadHeader << 1;
        QTest::newRow("memory test") << QStringList{"--family", "block", "--bad-memory"}
                                     << M::Program << O::MemoryTestFailed << 1;
        QTest::newRow("refused") << QStringList{"--family", "hex", "--refuse-command-mode"}
                                 << M::Program << O::TransferFailed << 1;
        QTest::newRow("no monitor") << QStringList{} << M::Download << O::NoMonitor << 0;
    }
    void closesItselfOnEveryOutcome() {
        QFETCH(QStringList, simulator);
        QFETCH(TransferMode, mode);
        QFETCH(DeviceOutcome, outcome);
        QFETCH(int, messageBoxes);
        QTemporaryDir dir;
        const QString line = dir.filePath(QStringLiteral("monitor"));
        std::unique_ptr<test::SimulatorProcess> monitor;
        if (!simulator.isEmpty()) {
            monitor = std::make_unique<test::SimulatorProcess>(line, simulator);
            QVERIFY2(monitor->ready(), qPrintable(monitor->firstLine()));
        }
        test::TestHome home;
        auto session = test::makeSession(home);
        test::ScriptedDialogs dialogs;

        TVS_IOForm window(*session, simulatorPorts());
        window.setMode(mode);
        window.setRequest(requestFor(mode, line));
        const int modalResult = window.exec();

        QVERIFY(!window.isVisible());
        QVERIFY(!window.running());
        QCOMPARE(window.result().outcome, outcome);
        QCOMPARE(modalResult,
                 outcome == DeviceOutcome::Done ? int(QDialog::Accepted) : int(QDialog::Rejected));
        QCOMPARE(window.operationSucceeded(), outcome == DeviceOutcome::Done);
        QCOMPARE(dialogs.messages.size(), messageBoxes);
        if (messageBoxes)
            QCOMPARE(dialogs.messageTexts().front(), session->text(183, ""));
        QCOMPARE(descriptorsOpenOn(line), 0);
    }

    void escDuringThePortSearchStopsBeforeTheNextPort() {
        QTemporaryDir dir;
        test::TestHome home;
        auto session = test::makeSession(home);
        QVERIFY(session->settings.write(QStringLiteral("DEVICE"), QStringLiteral("PortPattern"),
                                        dir.filePath(QStringLiteral("port{n}"))));
        QVERIFY(session->settings.write(QStringLiteral("DEVICE"), QStringLiteral("COM"), 2));
        test::ScriptedDialogs dialogs;
        auto opener = std::make_shared<WatchedOpener>();
        TVS_IOForm window(*session, {opener, std::make_shared<test::SkippingClock>()});
        // While port 3 is being opened, the user presses Esc in the window.
        opener->beforeOpening = [&](const QString& path) {
            if (path.endsWith(QLatin1String("port3")))
                QMetaObject::invokeMethod(
                    &window, [&] { QTest::keyClick(&window, Qt::Key_Escape); },
                    Qt::BlockingQueuedConnection);
        };
        window.setMode(TransferMode::Download);
        window.setRequest(TransferRequest::downloading());

        QCOMPARE(window.exec(), int(QDialog::Rejected));
        QCOMPARE(window.result().outcome, DeviceOutcome::Cancelled);
        QStringList expected;
        for (int port : {2, 1, 2, 3})
            expected << dir.filePath(QStringLiteral("port%1").arg(port));
        QCOMPARE(opener->opened, expected);
        QVERIFY(dialogs.messages.isEmpty());
        QCOMPARE(session->settings.configuration().integer(QStringLiteral("DEVICE"),
                                                           QStringLiteral("COM")),
                 2);
    }

    void escBeforeTheTransferBeganOpensNoPort() {
        test::TestHome home;
        auto session = test::makeSession(home);
        test::ScriptedDialogs dialogs;
        auto opener = std::make_shared<WatchedOpener>();
        TVS_IOForm window(*session, {opener, std::make_shared<test::SkippingClock>()});
        window.setMode(TransferMode::Download);
        window.setRequest(TransferRequest::downloading(
            {}, MonitorTarget::devicePath(QStringLiteral("/nowhere/monitor"))));
        // Esc reaches the window before its transfer starts (posted before the window posts
        // its start when it is shown).
        QMetaObject::invokeMethod(
            &window, [&] { QTest::keyClick(&window, Qt::Key_Escape); }, Qt::QueuedConnection);
        QCOMPARE(window.exec(), int(QDialog::Rejected));
        QCOMPARE(window.result().outcome, DeviceOutcome::Cancelled);
        QVERIFY(opener->opened.isEmpty());
        QVERIFY(dialogs.messages.isEmpty());
    }

    void escDuringTheHandshakeEndsItAtOnce() {
        QTemporaryDir dir;
        const QString line = dir.filePath(QStringLiteral("monitor"));
        // A monitor that hears nothing: the handshake would go on waking it for seconds.
        test::SimulatorProcess monitor(line, {"--deaf-after", "0"});
        QVERIFY2(monitor.ready(), qPrintable(monitor.firstLine()));
        test::TestHome home;
        auto session = test::makeSession(home);
        test::ScriptedDialogs dialogs;
        auto opener = std::make_shared<WakeUpCountingOpener>();
        TVS_IOForm window(*session, {opener, std::make_shared<test::SkippingClock>()});
        opener->onWakeUp = [&] {
            QMetaObject::invokeMethod(
                &window, [&] { QTest::keyClick(&window, Qt::Key_Escape); },
                Qt::BlockingQueuedConnection);
        };
        window.setMode(TransferMode::Download);
        window.setRequest(requestFor(TransferMode::Download, line));
        QCOMPARE(window.exec(), int(QDialog::Rejected));
        QCOMPARE(window.result().outcome, DeviceOutcome::Cancelled);
        QCOMPARE(opener->wakeUps.load(), 1);
        QCOMPARE(descriptorsOpenOn(line), 0);
    }

    void failuresTheUserMustActOnAreExplained_data() {
        QTest::addColumn<QStringList>("simulator");
        QTest::addColumn<TransferMode>("mode");
        QTest::addColumn<DeviceOutcome>("outcome");
        QTest::addColumn<int>("text");
        QTest::newRow("interrupted programming") << QStringList{} << TransferMode::Download
                                                 << DeviceOutcome::InterruptedProgramming << 1160;
        QTest::newRow("no answer") << QStringList{"--deaf-after", "300"} << TransferMode::Program
                                   << DeviceOutcome::NoAnswer << 1161;
    }
    void failuresTheUserMustActOnAreExplained() {
        QFETCH(QStringList, simulator);
        QFETCH(TransferMode, mode);
        QFETCH(DeviceOutcome, outcome);
        QFETCH(int, text);
        QTemporaryDir dir;
        const QString line = dir.filePath(QStringLiteral("monitor"));
        const QString state = interruptedMonitorState(dir);
        QVERIFY(!state.isEmpty());
        test::SimulatorProcess monitor(line, simulator + QStringList{"--state", state});
        QVERIFY2(monitor.ready(), qPrintable(monitor.firstLine()));
        test::TestHome home;
        auto session = test::makeSession(home);
        test::ScriptedDialogs dialogs;
        TVS_IOForm window(*session, simulatorPorts());
        window.setMode(mode);
        window.setRequest(requestFor(mode, line));
        QCOMPARE(window.exec(), int(QDialog::Rejected));
        QCOMPARE(window.result().outcome, outcome);
        QCOMPARE(dialogs.messages.size(), 1);
        QCOMPARE(dialogs.messages.front().lines,
                 (QStringList{session->text(183, ""), session->text(text, "")}));
        QVERIFY(!session->text(text, "").isEmpty());
    }

    void cancelDuringATransferClosesThePortAndReturnsCancelled() {
        QTemporaryDir dir;
        const QString line = dir.filePath(QStringLiteral("monitor"));
        // Slow enough that the download is still running when Cancel is pressed.
        test::SimulatorProcess monitor(line, {"--family", "hex", "--baud-throttle", "2400"});
        QVERIFY2(monitor.ready(), qPrintable(monitor.firstLine()));
        test::TestHome home;
        auto session = test::makeSession(home);
        test::ScriptedDialogs dialogs;
        TVS_IOForm window(*session, simulatorPorts());
        window.setMode(TransferMode::Download);
        window.setRequest(requestFor(TransferMode::Download, line));

        int openWhenCancelled = -1;
        QTimer poll;
        connect(&poll, &QTimer::timeout, &window, [&] {
            auto* gauge = window.findChild<QProgressBar*>(QStringLiteral("Gaucommtime"));
            if (openWhenCancelled >= 0 || !gauge->isVisible() || gauge->value() < 3)
                return;
            openWhenCancelled = descriptorsOpenOn(line);
            QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("BtnCancel")),
                              Qt::LeftButton);
        });
        poll.start(10);
        QCOMPARE(window.exec(), int(QDialog::Rejected));

        QCOMPARE(openWhenCancelled, 1);
        QCOMPARE(window.result().outcome, DeviceOutcome::Cancelled);
        QCOMPARE(window.result().download.outcome, DeviceOutcome::Cancelled);
        QVERIFY(window.result().download.records.empty());
        QCOMPARE(descriptorsOpenOn(line), 0);
        QCOMPARE(dialogs.messageTexts(), QStringList{session->text(183, "")});
    }
};

DIURNA_WINDOW_TEST_MAIN(TransferWindowTest)

#include "TransferWindowTest.moc"
