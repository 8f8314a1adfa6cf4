// Opening the examination viewer on the largest download (744 measurements) must feel instant
// (under 100 ms, the limit below which a response is seen as immediate): from creating the
// window to its first page painted, with every page filled (protocol, measurement list, summary,
// curves); then the first showing of the curve and statistics pages.
//
//   build/bench/viewer_open_bench [--runs N]
// Runs offscreen unless QT_QPA_PLATFORM says otherwise (xvfb-run gives a real X display).

#include "BenchExamination.h"
#include "BenchMeasure.h"
#include "analysis/ui/TVizsDayMegj.h"
#include "database/DatabaseError.h"

#include <QApplication>
#include <QTemporaryDir>
#include <cstdio>
#include <optional>
#include <vector>

using namespace diurna;
using namespace diurna::bench;

namespace {

// Shows the page and lets the window paint it.
void showAndPaint(TVizsDayMegj& viewer, TVizsDayMegj::Page page) {
    viewer.showPage(page);
    QApplication::processEvents();
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int runs = runsOption(app.arguments(), 11);
    try {
        QTemporaryDir dir;
        Session session = benchSession(HomeFolder::resolve(dir.path()));
        session.dateFormat = session.text(236, "yyyy.MM.dd");
        session.dateTimeFormat = session.text(237, "yyyy.MM.dd hh:mm");
        session.timeFormat = session.text(238, "hh:mm");
        const auto opened = openBenchDatabase(dir.path());
        TDMVesp& db = *opened;
        const ExaminationShape shape;
        const StoredExamination stored = storeExamination(db, shape);

        std::vector<double> opens, curves, statistics;
        // The first run warms the caches (fonts, the file system) and is not counted.
        for (int run = 0; run <= runs; ++run) {
            std::optional<TVizsDayMegj> viewer;
            const double open = milliseconds([&] {
                viewer.emplace(session, db);
                if (!viewer->begin(stored.vizsAz))
                    throw DatabaseError(
                        QStringLiteral("the viewer could not open the examination"));
                viewer->show();
                QApplication::processEvents();
            });
            const double curve =
                milliseconds([&] { showAndPaint(*viewer, TVizsDayMegj::tsNyomas); });
            const double statistic =
                milliseconds([&] { showAndPaint(*viewer, TVizsDayMegj::tsStatisz); });
            viewer->reject();
            if (run == 0)
                continue;
            opens.push_back(open);
            curves.push_back(curve);
            statistics.push_back(statistic);
        }
        std::printf("viewer on %d measurements, median of %d runs\n", shape.measurements, runs);
        std::printf("  open to the first page painted:  %8.1f ms\n", median(opens));
        std::printf("  curve page shown:                %8.1f ms\n", median(curves));
        std::printf("  statistics page shown:           %8.1f ms\n", median(statistics));
        reportMeasure("viewer open on 744 measurements, to the first page painted", median(opens),
                      "ms", "< 100");
        reportMeasure("viewer, curve page first shown", median(curves), "ms");
        reportMeasure("viewer, statistics page first shown", median(statistics), "ms");
        return 0;
    } catch (const DatabaseError& error) {
        std::fprintf(stderr, "viewer_open_bench: %s\n", error.what());
        return 1;
    }
}
