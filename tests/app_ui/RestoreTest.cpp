// Program > Restore: the running copy asks and ends; the next start restores the archive before
// the program opens its database, and names it.

#include "ScriptedDialogs.h"
#include "TestHome.h"
#include "WindowTestMain.h"
#include "app/gui/CommandHooksFactory.h"
#include "app/gui/ProgramRun.h"
#include "app/gui/RestoreRun.h"
#include "app/gui/TVezpult.h"
#include "database/DataModule.h"
#include "database/backup/DatabaseBackup.h"
#include "frame/Configuration.h"
#include "frame/Session.h"

#include <QAction>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

using namespace diurna;

namespace {

// Appends a physician row that has only its family name set and posts it; the test counts these
// rows to tell which database state survived a restore.
void addPhysician(TDMVesp& data, const QString& family) {
    Row row = data.append(u"VizsOrv");
    row.setText(u"VezetekNev", family);
    data.post(row);
}

// Starts a separate program run on the same home and counts its physician rows. It returns -1 when
// the start fails, a value no real count can match. Its own ScriptedDialogs answers whatever the
// start brings up.
int physicians(const HomeFolder& home) {
    test::ScriptedDialogs dialogs;
    ProgramRun run(home, {}, makeCommandHooks);
    if (!run.start())
        return -1;
    return run.data()->count(u"VizsOrv");
}

} // namespace

class RestoreTest : public QObject {
    Q_OBJECT

  private slots:
    void restoreEndsTheRunAndTheNextStartPutsTheArchiveInPlace() {
        test::TestHome home;
        QVERIFY(test::completeIdentity(home.home()));
        QTemporaryDir out;
        const QString archive = out.filePath(QStringLiteral("before.dbk"));
        {
            test::ScriptedDialogs dialogs;
            ProgramRun run(home.home(), {}, makeCommandHooks);
            QVERIFY(run.start());
            addPhysician(*run.data(), QStringLiteral("Kovács"));
            auto live = liveConfiguration(home.home());
            QVERIFY(live);
            // The backup is taken after Kovács and before Szabó, so the archive holds one
            // physician and the live database holds two.
            auto made = createBackup(*live, archive);
            QVERIFY2(made, qPrintable(made ? QString() : made.error()));
            addPhysician(*run.data(), QStringLiteral("Szabó"));

            TVezpult* main = run.mainWindow();
            main->show();
            QSignalSpy closed(main, &TVezpult::closed);
            auto* restore = main->findChild<QAction*>(QStringLiteral("mnuRestore"));
            QVERIFY(restore);
            // No: nothing happens.
            dialogs.fileAnswers = {archive};
            dialogs.messageAnswers = {DialogResult::No};
            restore->trigger();
            QVERIFY(main->restoreRequested().isEmpty());
            QVERIFY(main->isVisible());
            // The question shown before a restore names the archive it would restore.
            QVERIFY(dialogs.messages.last().lines.join(u' ').contains(archive));
            // Yes: the window ends and names the archive for the next start.
            dialogs.fileAnswers = {archive};
            dialogs.messageAnswers = {DialogResult::Yes};
            restore->trigger();
            QCOMPARE(main->restoreRequested(), archive);
            QCOMPARE(closed.size(), 1);
            // The first run is finished before its scope ends, so the next start finds no running
            // copy on this home.
            run.finish();
        }
        {
            test::ScriptedDialogs dialogs;
            // The archive is restored on the next start, before any run opens the database;
            // exactly one information message and one progress display come up.
            QVERIFY(restoreAtStart(home.home(), archive));
            QCOMPARE(dialogs.messages.size(), 1);
            QCOMPARE(dialogs.messages.first().kind, MessageKind::Information);
            QVERIFY(dialogs.messageTexts().first().contains(archive));
            QCOMPARE(dialogs.progressShown, 1);
        }
        // One physician means the archive replaced the live database, which held two.
        QCOMPARE(physicians(home.home()), 1);

        // A damaged archive changes nothing and says why.
        QFile whole(archive);
        QVERIFY(whole.open(QIODevice::ReadOnly));
        const QByteArray bytes = whole.readAll();
        const QString damaged = out.filePath(QStringLiteral("damaged.dbk"));
        QFile half(damaged);
        QVERIFY(half.open(QIODevice::WriteOnly));
        // Half of the archive's bytes make an archive that cannot be read.
        half.write(bytes.left(bytes.size() / 2));
        half.close();
        {
            test::ScriptedDialogs dialogs;
            QVERIFY(!restoreAtStart(home.home(), damaged));
            QCOMPARE(dialogs.messages.size(), 1);
            QCOMPARE(dialogs.messages.first().kind, MessageKind::Error);
            QVERIFY(dialogs.messageTexts().first().contains(damaged));
        }
        // The count is still 1, so the failed restore left the database as the good restore had
        // made it.
        QCOMPARE(physicians(home.home()), 1);
    }
};

DIURNA_WINDOW_TEST_MAIN(RestoreTest)

#include "RestoreTest.moc"
