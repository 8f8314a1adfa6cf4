// diurna: the program's windows.
//   diurna [--home DIR] [EXCHANGE-FILE | HOST-NUMBER]
//   diurna [--home DIR] --restore ARCHIVE   (started by Program > Restore of the copy that ends)
// A second start on the same home folder hands its arguments to the running copy and ends.
//
// Service options, by environment:
//   DIURNA_EXIT_AFTER_SHOW=1   print "shown" when the main window is on the screen, then end
//   DIURNA_SCREENSHOTS=DIR     save pictures of the windows of a start into DIR, then end

#include "app/gui/CommandHooksFactory.h"
#include "app/gui/ProgramRun.h"
#include "app/gui/RestoreRun.h"
#include "app/gui/ScreenshotTour.h"
#include "app/gui/TVezpult.h"
#include "app/gui/TerminationSignals.h"
#include "frame/BrandPictures.h"
#include "frame/BuildConstants.h"
#include "frame/CommandLine.h"
#include "frame/HomeFolder.h"
#include "frame/InstanceClaim.h"
#include "frame/InstanceServer.h"
#include "frame/RuntimeSockets.h"
#include "frame/ui/GuardedApplication.h"
#include "frame/ui/WidgetDialogs.h"

#include <QApplication>
#include <QIcon>
#include <QToolTip>
#include <cstdio>

using namespace diurna;

namespace {

// A copy that does not answer within this time is taken to hang.
constexpr std::chrono::milliseconds kOwnerPatience{30000};

struct Arguments {
    QString home;
    QString restore; // the archive a restoring start puts in place first
    QStringList rest;
};

// Read before any application object exists: a second copy ends without needing a display.
Arguments parseArguments(int argc, char** argv) {
    Arguments parsed;
    int i = 1;
    if (argc > 2 && QByteArray(argv[1]) == "--home") {
        parsed.home = QString::fromLocal8Bit(argv[2]);
        i = 3;
    }
    if (i + 1 < argc && QByteArray(argv[i]) == "--restore") {
        parsed.restore = QString::fromLocal8Bit(argv[i + 1]);
        i += 2;
    }
    for (; i < argc; ++i)
        parsed.rest << QString::fromLocal8Bit(argv[i]);
    return parsed;
}

} // namespace

int main(int argc, char** argv) {
    const Arguments arguments = parseArguments(argc, argv);
    const HomeFolder home = HomeFolder::resolve(arguments.home);

    // Made after the claim, so that a second copy ends without needing a display; a restoring
    // start needs one before, for its progress and its message.
    std::unique_ptr<GuardedApplication> app;
    WidgetDialogs widgetDialogs;
    auto makeApplication = [&] {
        app = std::make_unique<GuardedApplication>(argc, argv);
        QApplication::setApplicationName(QStringLiteral("diurna"));
        QApplication::setApplicationVersion(versionInfo().fileVersion);
        QApplication::setDesktopFileName(QStringLiteral("diurna"));
        QApplication::setWindowIcon(QIcon(QPixmap::fromImage(programIcon())));
        QApplication::setQuitOnLastWindowClosed(false);
        QFont hintFont = QToolTip::font();
        hintFont.setPointSize(build::kHintFontPointSize);
        QToolTip::setFont(hintFont);
        installDialogs(&widgetDialogs);
    };
    if (!arguments.restore.isEmpty()) {
        makeApplication();
        // Whatever the outcome, the program starts: on the restored data, or on the data it had.
        restoreAtStart(home, arguments.restore);
    }

    auto claim = claimHomeFolder(home, joinArguments(arguments.rest), kOwnerPatience);
    if (!claim) {
        std::fprintf(stderr, "diurna: %s\n", qPrintable(claim.error()));
        return 1;
    }
    if (claim->handedOver())
        return 0;
    if (!app)
        makeApplication();

    if (auto prepared = home.prepare(); !prepared) {
        std::fprintf(stderr, "diurna: %s\n", qPrintable(prepared.error()));
        widgetDialogs.error(prepared.error());
        return 1;
    }

    InstanceServer server(instanceSocketPath(home));
    if (auto listening = server.listen(); !listening)
        std::fprintf(stderr, "diurna: %s\n", qPrintable(listening.error()));

    // Made before the start, which may already show the identity window.
    std::unique_ptr<ScreenshotTour> tour;
    if (const QString dir = qEnvironmentVariable("DIURNA_SCREENSHOTS"); !dir.isEmpty())
        tour = std::make_unique<ScreenshotTour>(dir);

    ProgramRun run(home, classifyArguments(arguments.rest), makeCommandHooks);
    // Direct: the hand-off is recorded before the second copy gets its answer; the run itself
    // defers the import, so that copy ends before the import shows its boxes.
    QObject::connect(&server, &InstanceServer::handedOver, app.get(),
                     [&run](const QString& joined) { run.handOff(joined); });
    if (!run.start()) {
        server.stop();
        run.finish();
        return 1;
    }
    widgetDialogs.setSession(run.session());

    TVezpult* mainWindow = run.mainWindow();
    QObject::connect(mainWindow, &TVezpult::closed, app.get(), &QApplication::quit,
                     Qt::QueuedConnection);
    TerminationSignals termination;
    QObject::connect(&termination, &TerminationSignals::terminationRequested, mainWindow,
                     [mainWindow] { mainWindow->close(); });

    if (tour)
        QObject::connect(mainWindow, &TVezpult::firstShown, mainWindow,
                         [&tour, mainWindow] { tour->mainWindowShown(mainWindow); });
    if (qEnvironmentVariableIsSet("DIURNA_EXIT_AFTER_SHOW"))
        QObject::connect(
            mainWindow, &TVezpult::firstShown, mainWindow,
            [mainWindow] {
                std::printf("shown\n");
                std::fflush(stdout);
                mainWindow->close();
            },
            Qt::QueuedConnection);

    // The day's backup starts with the window (never during a screenshot tour): a quiet line in
    // its status area says how it went.
    if (!tour)
        QObject::connect(
            mainWindow, &TVezpult::firstShown, mainWindow,
            [mainWindow] { mainWindow->startDailyBackup(QDate::currentDate()); },
            Qt::QueuedConnection);

    mainWindow->show();
    const int code = app->exec();
    const QString restore = mainWindow->restoreRequested();
    server.stop();
    run.finish();
    if (!restore.isEmpty()) {
        // The database is closed and the configuration folded back: the home folder is released
        // before the restoring copy starts, which would otherwise hand its start over to us.
        claim->lock.reset();
        if (auto started = startRestoringCopy(home, restore); !started) {
            std::fprintf(stderr, "diurna: %s\n", qPrintable(started.error()));
            return 1;
        }
    }
    return code;
}
