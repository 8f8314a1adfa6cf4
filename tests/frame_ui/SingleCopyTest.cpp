// Two starts of the real program on one home folder: the second hands its file to the first
// and ends without a window; the first records it and folds it into Init.dat when it ends.

#include "TestHome.h"
#include "WindowTestMain.h"
#include "frame/Configuration.h"
#include "frame/RuntimeSockets.h"

#include <QFile>
#include <QProcess>

using namespace diurna;

namespace {

void makeIdentityComplete(const HomeFolder& home) {
    auto configuration = Configuration::load(home);
    QVERIFY(configuration);
    for (const char* key : {"Name", "ID", "Email", "EmailTo", "EmailCC"})
        QVERIFY(
            configuration->write(QStringLiteral("ID"), QLatin1String(key), QStringLiteral("x")));
    QVERIFY(configuration->write(QStringLiteral("ID"), QStringLiteral("VSFDir"),
                                 home.path() + QLatin1Char('/')));
}

void startDiurna(QProcess& process, const HomeFolder& home, const QStringList& arguments) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(environment);
    process.start(test::buildBinDir() + QStringLiteral("/diurna"),
                  QStringList{QStringLiteral("--home"), home.path()} + arguments);
    QVERIFY(process.waitForStarted());
}

QString plainStartFile(const HomeFolder& home) {
    auto configuration = Configuration::load(home);
    if (!configuration || !configuration->reloadPlain())
        return QStringLiteral("<no Init.tin>");
    return configuration->text(QStringLiteral("IMPORT"), QStringLiteral("StartFile"));
}

} // namespace

class SingleCopyTest : public QObject {
    Q_OBJECT

  private slots:
    void secondCopyHandsItsFileToTheFirst() {
        test::TestHome home;
        makeIdentityComplete(home.home());
        QProcess first;
        startDiurna(first, home.home(), {});
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(home.home().initTin()), 20000);

        QProcess second;
        startDiurna(second, home.home(), {QStringLiteral("/exchange/Kiss Anna.VSC")});
        QVERIFY(second.waitForFinished(20000));
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
        QCOMPARE(first.state(), QProcess::Running);
        QTRY_COMPARE_WITH_TIMEOUT(plainStartFile(home.home()),
                                  QStringLiteral("/exchange/Kiss Anna.VSC"), 10000);

        first.terminate(); // a desktop logout: the regular shut-down
        QVERIFY(first.waitForFinished(20000));
        QCOMPARE(first.exitCode(), 0);
        QVERIFY(!QFile::exists(home.home().initTin()));
        auto stored = Configuration::load(home.home());
        QCOMPARE(stored->text(QStringLiteral("IMPORT"), QStringLiteral("StartFile")),
                 QStringLiteral("/exchange/Kiss Anna.VSC"));
    }

    void twoStartsAtOnceLeaveOneRunningCopy() {
        test::TestHome home;
        makeIdentityComplete(home.home());
        QProcess a, b;
        startDiurna(a, home.home(), {});
        startDiurna(b, home.home(), {});
        // One of them hands over and ends; the other keeps running.
        QTRY_VERIFY_WITH_TIMEOUT(
            a.state() == QProcess::NotRunning || b.state() == QProcess::NotRunning, 20000);
        // The owner has laid out its session (it has passed every start-up step and shows its
        // main window) and the second copy has handed over to it.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(home.home().initTin()), 20000);
        QProcess& ended = a.state() == QProcess::NotRunning ? a : b;
        QProcess& running = a.state() == QProcess::NotRunning ? b : a;
        QCOMPARE(ended.exitCode(), 0);
        QCOMPARE(running.state(), QProcess::Running);
        running.terminate();
        QVERIFY(running.waitForFinished(20000));
        QCOMPARE(running.exitCode(), 0);
    }
};

DIURNA_WINDOW_TEST_MAIN(SingleCopyTest)
#include "SingleCopyTest.moc"
