// Time from starting the program to its main window on the screen, with an empty clinic and
// with a large one (10,000 patients, 50,000 examinations, 3,000,000 measurements). The large
// clinic may cost at most 10 % more than the empty one: nothing at start-up may read a table
// whole.
//
//   build/bench/startup_bench [--runs N]
// Runs offscreen unless QT_QPA_PLATFORM says otherwise (xvfb-run gives a real X display).

#include "BenchMeasure.h"
#include "ClinicalDataGenerator.h"
#include "frame/Configuration.h"
#include "frame/HomeFolder.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <utility>
#include <vector>

using namespace diurna;

namespace {

HomeFolder preparedHome(const QString& path) {
    const HomeFolder home = HomeFolder::resolve(path);
    if (auto prepared = home.prepare(); !prepared)
        throw std::runtime_error(prepared.error().toStdString());
    // A complete identity, the exchange folder with it: no first-use window waits for a user.
    auto configuration = Configuration::load(home);
    if (!configuration)
        throw std::runtime_error(configuration.error().toStdString());
    const std::pair<const char*, QString> identity[] = {
        {"Name", QStringLiteral("bench")},    {"ID", QStringLiteral("bench")},
        {"Email", QStringLiteral("bench")},   {"EmailTo", QStringLiteral("bench")},
        {"EmailCC", QStringLiteral("bench")}, {"VSFDir", home.path() + QLatin1Char('/')}};
    for (const auto& [key, value] : identity) {
        if (!configuration->write(QStringLiteral("ID"), QLatin1String(key), value))
            throw std::runtime_error("the identity could not be written");
    }
    return home;
}

// One start: from the process start to the "shown" line of the main window, in milliseconds.
double timedStart(const QString& program, const HomeFolder& home) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DIURNA_EXIT_AFTER_SHOW"), QStringLiteral("1"));
    if (!environment.contains(QStringLiteral("QT_QPA_PLATFORM")))
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(environment);
    QElapsedTimer clock;
    clock.start();
    process.start(program, {QStringLiteral("--home"), home.path()});
    QByteArray out;
    while (!out.contains("shown\n")) {
        if (!process.waitForReadyRead(60000))
            throw std::runtime_error("the program did not show its main window: " +
                                     process.readAllStandardError().toStdString());
        out += process.readAllStandardOutput();
    }
    const double elapsed = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    process.waitForFinished(60000);
    return elapsed;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int runs = bench::runsOption(app.arguments(), 15);
    const QString program =
        QCoreApplication::applicationDirPath() + QStringLiteral("/../bin/diurna");
    try {
        QTemporaryDir emptyDir, largeDir;
        const HomeFolder empty = preparedHome(emptyDir.path());
        const HomeFolder large = preparedHome(largeDir.path());
        std::printf("generating the large clinic...\n");
        std::fflush(stdout);
        bench::generateClinicalData(large);

        // Warm the file cache and create what a first start creates; then alternate, so that a
        // busy moment of the machine weighs on both alike.
        timedStart(program, empty);
        timedStart(program, large);
        std::vector<double> emptyTimes, largeTimes;
        for (int i = 0; i < runs; ++i) {
            emptyTimes.push_back(timedStart(program, empty));
            largeTimes.push_back(timedStart(program, large));
        }
        const double emptyMs = bench::median(emptyTimes);
        const double largeMs = bench::median(largeTimes);
        const double ratio = largeMs / emptyMs;
        std::printf("start to main window, median of %d runs\n", runs);
        std::printf("  empty database:  %8.1f ms\n", emptyMs);
        std::printf("  large database:  %8.1f ms  (10,000 patients, 50,000 examinations, "
                    "3,000,000 measurements)\n",
                    largeMs);
        std::printf("  ratio large/empty: %.3f (goal: at most 1.10) %s\n", ratio,
                    ratio <= 1.10 ? "ok" : "TOO SLOW");
        bench::reportMeasure("start-up to the main window, empty database", emptyMs, "ms");
        bench::reportMeasure("start-up to the main window, large database", largeMs, "ms");
        bench::reportMeasure("start-up, large over empty", ratio, "ratio", "<= 1.10");
        return ratio <= 1.10 ? 0 : 1;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "startup_bench: %s\n", error.what());
        return 1;
    }
}
