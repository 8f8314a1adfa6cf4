// A second start on a home folder, for the hand-off tests:
//   handoff_probe HOME ARGUMENT...
// exits 0 when the arguments were handed to the owner, 3 when it became the owner itself (and
// then holds the folder until the test removes its mark), 4 when it became an owner while
// another one held the folder, 5 when the test never let it go, 1 on failure.

#include "frame/CommandLine.h"
#include "frame/InstanceClaim.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.isEmpty())
        return 2;
    const auto home = diurna::HomeFolder::resolve(args.front());
    auto claim = diurna::claimHomeFolder(home, diurna::joinArguments(args.mid(1)),
                                         std::chrono::milliseconds(10000));
    if (!claim) {
        std::fprintf(stderr, "%s\n", qPrintable(claim.error()));
        return 1;
    }
    if (claim->handedOver())
        return 0;
    // Owners mark their turn; a mark that is already there means two owners at once.
    QFile mark(home.filePath(QStringLiteral("owner.mark")));
    if (!mark.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return 4;
    mark.close();
    // The test looks at the held folder and then lets this owner go by removing the mark.
    QElapsedTimer clock;
    clock.start();
    while (mark.exists()) {
        if (clock.elapsed() > 20000)
            return 5;
        QThread::msleep(5);
    }
    return 3;
}
