// The start of a run: the first-use identity check, the failures that end the start, and the
// end of the run folding the configuration back.

#include "ScriptedDialogs.h"
#include "TestHome.h"
#include "WindowTestMain.h"
#include "app/gui/ProgramRun.h"
#include "app/gui/TVezpult.h"
#include "frame/Configuration.h"
#include "frame/Session.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

using namespace diurna;

namespace {

// Loads the home's configuration and writes each pair under the ID section; a failed load or any
// failed write fails the calling test at that point.
void setIdentity(const HomeFolder& home, const QList<std::pair<const char*, const char*>>& keys) {
    auto configuration = Configuration::load(home);
    QVERIFY(configuration);
    for (const auto& [key, value] : keys)
        QVERIFY(configuration->write(QStringLiteral("ID"), QLatin1String(key),
                                     QString::fromUtf8(value)));
}

// Watches for the identity window while the start runs; closes it as a user would.
class IdentityWatch : public QObject {
  public:
    IdentityWatch() {
        // Polls every 10 ms instead of waiting for a signal, so it also sees a window that the
        // start opens and runs modally inside start().
        connect(&timer_, &QTimer::timeout, this, [this] {
            if (QWidget* modal = QApplication::activeModalWidget();
                modal && modal->objectName() == QLatin1String("IdentityWindow")) {
                ++shown;
                // Records whether the window offered Next or Cancel. Either button being visible
                // sets the flag, so a later test can require OK to be the only way out.
                nextOkVisible = modal->findChild<QWidget*>(QStringLiteral("next"))->isVisible() ||
                                modal->findChild<QWidget*>(QStringLiteral("cancel"))->isVisible();
                // Closing it lets the modal loop return, so start() can go on as if the user had
                // accepted the window.
                modal->close();
            }
        });
        timer_.start(10);
    }
    int shown = 0;
    bool nextOkVisible = false;

  private:
    QTimer timer_;
};

} // namespace

class StartupTest : public QObject {
    Q_OBJECT

  private slots:
    // The start asks exactly when the window would not accept the identity as it stands.
    void firstUseAsksForTheIdentityOnlyWhenItIsIncomplete_data() {
        // Whether the identity is written at all before the start.
        QTest::addColumn<bool>("filled");
        // Whether that written identity points at an existing folder. An empty value stands for no
        // folder.
        QTest::addColumn<bool>("withFolder");
        QTest::addColumn<bool>("asked");
        QTest::newRow("fresh installation") << false << false << true;
        // Every field is set except an empty signature, and that alone does not make the start
        // ask.
        QTest::newRow("no signature") << true << true << false;
        // The same filled identity but with an empty folder, which is enough to make the start ask
        // again.
        QTest::newRow("no folder") << true << false << true;
    }
    void firstUseAsksForTheIdentityOnlyWhenItIsIncomplete() {
        QFETCH(bool, filled);
        QFETCH(bool, withFolder);
        QFETCH(bool, asked);
        test::TestHome home;
        QTemporaryDir folder;
        // The folder is written with a trailing slash, for example "<temp>/" instead of "<temp>".
        const QByteArray folderPath = withFolder ? folder.path().toUtf8() + '/' : QByteArray();
        if (filled)
            setIdentity(home.home(), {{"Name", "Kiss Anna"},
                                      {"ID", "42"},
                                      {"Email", "anna@clinic.example"},
                                      {"EmailTo", "centre@clinic.example"},
                                      {"EmailCC", "copy@clinic.example"},
                                      {"EmailSign", ""},
                                      {"VSFDir", folderPath.constData()}});
        test::ScriptedDialogs dialogs;
        IdentityWatch watch;
        ProgramRun run(home.home(), {});
        QVERIFY(run.start());
        // The window appears once when the identity is incomplete and never when it is complete.
        QCOMPARE(watch.shown, asked ? 1 : 0);
        // A watch that never saw the window leaves the flag false, so this also holds in the row
        // where nothing was asked.
        QVERIFY(!watch.nextOkVisible); // first use offers OK alone
        QVERIFY(run.mainWindow());
        // The init file exists only while the run is open, and finish() removes it again.
        QVERIFY(QFile::exists(home.home().initTin()));
        QCOMPARE(dialogs.messages.size(), 0);
        run.finish();
        QVERIFY(!QFile::exists(home.home().initTin()));
    }

    void unreadableLanguageFileEndsTheStart() {
        test::TestHome home;
        // Deleting the whole language folder leaves the start with no language file to read.
        QDir(home.home().languageDir()).removeRecursively();
        test::ScriptedDialogs dialogs;
        ProgramRun run(home.home(), {});
        QVERIFY(!run.start());
        // The start stops on this one error and shows nothing else, not even the identity window.
        QCOMPARE(dialogs.messageTexts(), QStringList{QStringLiteral("Language driver error !")});
        QCOMPARE(dialogs.messages.front().kind, MessageKind::Error);
        QVERIFY(!run.mainWindow());
        // finish() is still called after a failed start, and it must leave no init file behind.
        run.finish();
        QVERIFY(!QFile::exists(home.home().initTin()));
    }

    void unusableDatabaseEndsTheStartWithOneErrorNamingIt() {
        test::TestHome home;
        // Something that is not a database sits where the database belongs.
        const QString database = home.home().dataDir() + QStringLiteral("/abpm.sqlite");
        // A non-empty directory is created at the database's path, so the database cannot be
        // opened there.
        QDir().mkpath(database + QStringLiteral("/not-a-file"));
        test::ScriptedDialogs dialogs;
        ProgramRun run(home.home(), {});
        QVERIFY(!run.start());
        QCOMPARE(dialogs.messages.size(), 1);
        // The error must name the database file. If the check fails, the full message is printed
        // as the reason.
        QVERIFY2(dialogs.messages.front()
                     .lines.join(QLatin1Char(' '))
                     .contains(QStringLiteral("abpm.sqlite")),
                 qPrintable(dialogs.messages.front().lines.join(QLatin1Char(' '))));
        QVERIFY(QFileInfo(database).isDir()); // nothing was deleted or created over it
        run.finish();
        QVERIFY(!QFile::exists(home.home().initTin()));
    }

    void handOffDuringTheStartIsImportedOnceTheWindowIsShown() {
        test::TestHome home;
        test::ScriptedDialogs dialogs;
        IdentityWatch watch;
        QStringList imported;
        // The hooks factory receives the run. Only the start-file import is given here, so each
        // import is recorded instead of performed.
        ProgramRun run(home.home(), {}, [&](ProgramRun&) {
            CommandHooks hooks;
            hooks.importStartFile = [&](const QString& file) { imported << file; };
            return hooks;
        });
        // The trailing blank is deliberate: the stored StartFile below shows that the start trims
        // it.
        run.handOff(QStringLiteral("/tmp/early.vsc ")); // before the configuration is open
        QVERIFY(run.start());
        // The early hand-off is held until the configuration opens, and it is then written under
        // IMPORT/StartFile.
        QCOMPARE(run.session()->settings.configuration().text(QStringLiteral("IMPORT"),
                                                              QStringLiteral("StartFile")),
                 QStringLiteral("/tmp/early.vsc"));
        run.mainWindow()->show();
        // The import happens only after the main window is shown, so the check waits in the event
        // loop until it happens.
        QTRY_COMPARE(imported, QStringList{QStringLiteral("/tmp/early.vsc")});
        // A later hand-off is answered first and imported right after.
        run.handOff(QStringLiteral("/tmp/later.VSF "));
        // Right after the call nothing new has been imported. The later hand-off is queued and
        // handled on a later turn of the event loop.
        QCOMPARE(imported, QStringList{QStringLiteral("/tmp/early.vsc")});
        // The later name is trimmed too and keeps its upper-case suffix as given.
        QTRY_COMPARE(imported, (QStringList{QStringLiteral("/tmp/early.vsc"),
                                            QStringLiteral("/tmp/later.VSF")}));
    }
};

DIURNA_WINDOW_TEST_MAIN(StartupTest)
#include "StartupTest.moc"
