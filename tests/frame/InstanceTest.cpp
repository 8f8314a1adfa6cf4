// One copy per home folder: the lock, the hand-off of a second copy's command line, and what
// happens while the owner starts or ends. The second copy is a real process.

#include "TestHome.h"
#include "frame/Configuration.h"
#include "frame/InstanceClaim.h"
#include "frame/InstanceServer.h"
#include "frame/ProgramSettings.h"
#include "frame/RuntimeSockets.h"
#include "frame/StartupSteps.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace diurna;

namespace {

QCoreApplication& application() {
    static int argc = 1;
    static char name[] = "instance_tests";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    return app;
}

class Instance : public ::testing::Test {
  protected:
    void SetUp() override {
        application();
        ASSERT_TRUE(runtime_.isValid());
        qputenv("XDG_RUNTIME_DIR", runtime_.path().toUtf8());
    }

    // Starts the second copy; the caller runs the event loop until it has ended.
    void startProbe(QProcess& probe, const QStringList& arguments) {
        probe.start(QStringLiteral(DIURNA_HANDOFF_PROBE), QStringList{home_.path()} + arguments);
        ASSERT_TRUE(probe.waitForStarted());
    }

    // Serves events (the owner's socket) until the probe has ended. A probe that has become
    // the owner holds the folder until it is let go here: while it holds it, nobody else can
    // take it.
    int finish(QProcess& probe) {
        QElapsedTimer clock;
        clock.start();
        while (probe.state() != QProcess::NotRunning && clock.elapsed() < 20000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            if (QFile::exists(ownerMark())) {
                auto other = InstanceLock::tryAcquire(instanceLockPath(home_.home()));
                EXPECT_TRUE(other && !other->held());
                ++ownerTurns_;
                QFile::remove(ownerMark());
            }
            probe.waitForFinished(10);
        }
        EXPECT_EQ(probe.state(), QProcess::NotRunning);
        return probe.exitCode();
    }

    QString ownerMark() const { return home_.home().filePath(QStringLiteral("owner.mark")); }

    // A second copy writes its command line (read back trimmed) to [IMPORT] StartFile when it
    // first meets the held folder: then it is waiting.
    bool waitsWith(const QString& arguments) {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 20000) {
            auto stored = Configuration::load(home_.home());
            if (stored &&
                stored->text(QStringLiteral("IMPORT"), QStringLiteral("StartFile")) == arguments)
                return true;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        return false;
    }

    std::optional<InstanceLock> owner() {
        auto lock = InstanceLock::tryAcquire(instanceLockPath(home_.home()));
        EXPECT_TRUE(lock && lock->held());
        return lock ? std::optional<InstanceLock>(std::move(*lock)) : std::nullopt;
    }

    QTemporaryDir runtime_;
    test::TestHome home_;
    int ownerTurns_ = 0;
};

} // namespace

TEST_F(Instance, SecondCopyHandsItsFileToTheOwnerWhichRecordsIt) {
    auto lock = owner();
    auto configuration = openConfigurationSession(home_.home());
    ASSERT_TRUE(configuration);
    Settings settings(std::move(*configuration));
    InstanceServer server(instanceSocketPath(home_.home()));
    ASSERT_TRUE(server.listen());
    QStringList received;
    QObject::connect(&server, &InstanceServer::handedOver, [&](const QString& joined) {
        received << joined;
        ASSERT_TRUE(recordHandOff(settings, joined));
    });

    QProcess probe;
    startProbe(probe, {QStringLiteral("/data/Kiss Anna 2024.VSC")});
    EXPECT_EQ(finish(probe), 0) << probe.readAllStandardError().toStdString();
    EXPECT_EQ(received, QStringList{QStringLiteral("/data/Kiss Anna 2024.VSC ")});
    // Configuration values are read trimmed.
    const QString expected = QStringLiteral("/data/Kiss Anna 2024.VSC");
    EXPECT_EQ(settings.configuration().text(QStringLiteral("IMPORT"), QStringLiteral("StartFile")),
              expected);
    // Both files hold it, so neither a look at Init.tin nor a crash loses it.
    auto reread = Configuration::load(home_.home());
    ASSERT_TRUE(reread);
    EXPECT_EQ(reread->text(QStringLiteral("IMPORT"), QStringLiteral("StartFile")), expected);
    EXPECT_TRUE(QFile(home_.home().initTin()).open(QIODevice::ReadOnly));
    ASSERT_TRUE(reread->reloadPlain());
    EXPECT_EQ(reread->text(QStringLiteral("IMPORT"), QStringLiteral("StartFile")), expected);
}

TEST_F(Instance, SecondCopyStartedThroughASymbolicLinkHandsOverToo) {
    auto lock = owner();
    InstanceServer server(instanceSocketPath(home_.home()));
    QString received;
    QObject::connect(&server, &InstanceServer::handedOver,
                     [&](const QString& joined) { received = joined; });
    ASSERT_TRUE(server.listen());
    QTemporaryDir links;
    const QString link = links.filePath(QStringLiteral("diurna-home"));
    ASSERT_TRUE(QFile::link(home_.path(), link));

    QProcess probe;
    probe.start(QStringLiteral(DIURNA_HANDOFF_PROBE), {link, QStringLiteral("linked.vsc")});
    ASSERT_TRUE(probe.waitForStarted());
    EXPECT_EQ(finish(probe), 0) << probe.readAllStandardError().toStdString();
    EXPECT_EQ(received, QStringLiteral("linked.vsc "));
    EXPECT_EQ(instanceSocketPath(HomeFolder::resolve(link)), instanceSocketPath(home_.home()));
}

TEST_F(Instance, SecondCopyWaitsForAnOwnerThatIsStillStarting) {
    auto lock = owner();
    QProcess probe;
    startProbe(probe, {QStringLiteral("late.vsf")});
    // The owner takes a while before it listens: the second copy has met it and keeps trying.
    EXPECT_TRUE(waitsWith(QStringLiteral("late.vsf")));
    EXPECT_EQ(probe.state(), QProcess::Running);
    InstanceServer server(instanceSocketPath(home_.home()));
    QString received;
    QObject::connect(&server, &InstanceServer::handedOver,
                     [&](const QString& joined) { received = joined; });
    ASSERT_TRUE(server.listen());
    EXPECT_EQ(finish(probe), 0);
    EXPECT_EQ(received, QStringLiteral("late.vsf "));
}

TEST_F(Instance, SecondCopyStartsOnItsOwnOnceAnEndingOwnerHasLetGo) {
    auto lock = owner();
    InstanceServer server(instanceSocketPath(home_.home()));
    ASSERT_TRUE(server.listen());
    server.stop(); // ending: no more hand-offs, but the folder is still held
    QProcess probe;
    startProbe(probe, {QStringLiteral("x.vsc")});
    EXPECT_TRUE(waitsWith(QStringLiteral("x.vsc")));
    EXPECT_EQ(probe.state(), QProcess::Running);
    lock.reset();
    EXPECT_EQ(finish(probe), 3);
}

TEST_F(Instance, SimultaneousStartsOwnTheFolderOneAtATime) {
    std::vector<std::unique_ptr<QProcess>> probes;
    for (int i = 0; i < 4; ++i) {
        probes.push_back(std::make_unique<QProcess>());
        startProbe(*probes.back(), {QStringLiteral("f%1.vsc").arg(i)});
    }
    // Nobody listens here, so whoever does not own the folder keeps waiting until the owner
    // has been let go; each then takes its turn, never two.
    for (auto& probe : probes)
        EXPECT_EQ(finish(*probe), 3);
    EXPECT_EQ(ownerTurns_, 4);
    // And while one holds it, a lock attempt here fails.
    auto lock = owner();
    auto second = InstanceLock::tryAcquire(instanceLockPath(home_.home()));
    ASSERT_TRUE(second);
    EXPECT_FALSE(second->held());
}

TEST(StartupSteps, InitTinLeftByACrashIsTakenIn) {
    test::TestHome t;
    {
        auto first = openConfigurationSession(t.home());
        ASSERT_TRUE(first);
        ASSERT_TRUE(first->write(QStringLiteral("ID"), QStringLiteral("Name"),
                                 QStringLiteral("Kiss Anna")));
    } // the run "crashes": no endSession
    // Service staff had edited the plain file by hand.
    QFile tin(t.home().initTin());
    ASSERT_TRUE(tin.open(QIODevice::ReadOnly));
    QByteArray text = tin.readAll();
    tin.close();
    text.replace("DateTimeCommand=", "DateTimeCommand=my-clock");
    ASSERT_TRUE(tin.open(QIODevice::WriteOnly | QIODevice::Truncate));
    tin.write(text);
    tin.close();

    auto next = openConfigurationSession(t.home());
    ASSERT_TRUE(next);
    EXPECT_EQ(next->text(QStringLiteral("ID"), QStringLiteral("Name")),
              QStringLiteral("Kiss Anna"));
    EXPECT_EQ(next->text(QStringLiteral("PROGRAM"), QStringLiteral("DateTimeCommand")),
              QStringLiteral("my-clock"));
    ASSERT_TRUE(next->endSession());
    EXPECT_FALSE(QFile::exists(t.home().initTin()));
    auto after = Configuration::load(t.home());
    EXPECT_EQ(after->text(QStringLiteral("PROGRAM"), QStringLiteral("DateTimeCommand")),
              QStringLiteral("my-clock"));
}

TEST(StartupSteps, LanguageFallsBackToEnglishAndAnUnreadableFileIsTheDriverError) {
    test::TestHome t;
    auto hungarian = loadLanguage(t.home(), QStringLiteral("Hun.msg"));
    ASSERT_TRUE(hungarian);
    EXPECT_EQ(hungarian->languageFile, QStringLiteral("Hun.msg"));
    EXPECT_EQ(hungarian->helpPage, QStringLiteral("help/VSHunHlp.html"));
    auto missing = loadLanguage(t.home(), QString());
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->languageFile, QStringLiteral("Eng.msg"));
    EXPECT_EQ(missing->helpPage, QStringLiteral("help/VSHunHlp.html"));

    QFile::setPermissions(t.home().languageDir() + QStringLiteral("/Eng.msg"), {});
    QFile::remove(t.home().languageDir() + QStringLiteral("/Eng.msg"));
    auto unreadable = loadLanguage(t.home(), QString());
    ASSERT_FALSE(unreadable);
    EXPECT_EQ(unreadable.error(), QStringLiteral("Language driver error !"));
}
