// The full report of one examination rendered to PDF as the viewer queues it at its most: the
// measurement list of the largest download (744 measurements over two days), 48 curve pages,
// 4 correlation pages and 16 histograms, chained into one document. Prints the time to lay the
// document out and to write the file, in total and per page.
//
//   build/bench/examination_report_bench [--runs N] [--keep FILE.pdf]

#include "BenchExamination.h"
#include "BenchMeasure.h"
#include "analysis/PrintQueue.h"
#include "analysis/ViewedExamination.h"
#include "database/DatabaseError.h"
#include "reports/CompositeReport.h"
#include "reports/CorrelationReport.h"
#include "reports/CurveReport.h"
#include "reports/HistogramReport.h"
#include "reports/MeasurementListReport.h"
#include "reports/PdfExport.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

using namespace diurna;
using namespace diurna::bench;

namespace {

constexpr int kMeasurements = 744;
constexpr int kCurvePages = 48;
constexpr int kCorrelationPages = 4;
constexpr int kHistograms = 16;

// The pages the viewer would queue: curves of sliding six-hour segments and of the whole test
// with each option, correlations of the four periods, histograms of every quantity and period.
PrintQueues fullQueues(int vizsAz, double start, double end) {
    PrintQueues queues;
    for (int i = 0; i < kCurvePages; ++i) {
        const bool whole = i % 4 == 0;
        const double from = whole ? start : start + (i % 40) * 1.0 / 24;
        const double to = whole ? end : from + 0.25;
        queues.curves.push_back({vizsAz, from, to, static_cast<AnalysisPeriod>(i % 4),
                                 CurveOptions{i % 2 == 0, i % 3 == 0, i % 5 == 0, i % 2}});
    }
    for (int i = 0; i < kCorrelationPages; ++i)
        queues.correlations.push_back({vizsAz, start, end, static_cast<AnalysisPeriod>(i)});
    for (int i = 0; i < kHistograms; ++i)
        queues.histograms.push_back({vizsAz, start, end, static_cast<AnalysisPeriod>(i / 4),
                                     static_cast<HistogramQuantity>(i % 4)});
    return queues;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    int runs = 3;
    QString keep;
    for (qsizetype i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == QStringLiteral("--runs"))
            runs = std::max(1, args[i + 1].toInt());
        else if (args[i] == QStringLiteral("--keep"))
            keep = args[i + 1];
    }
    try {
        QTemporaryDir dir;
        const Session session = benchSession(HomeFolder::resolve(dir.path()));
        const auto opened = openBenchDatabase(dir.path());
        TDMVesp& db = *opened;
        const StoredExamination stored = storeExamination(db, {kMeasurements});
        auto viewed = ViewedExamination::open(db, stored.vizsAz, measurementListTexts(session));
        if (!viewed)
            throw DatabaseError(viewed.error());
        const PrintQueues queues = fullQueues(stored.vizsAz, stored.start, stored.end);
        const QString path = keep.isEmpty() ? dir.filePath(QStringLiteral("full.pdf")) : keep;

        std::vector<double> layouts, writes;
        int pages = 0;
        for (int run = 0; run < runs; ++run) {
            MeasurementListReport list(session, *viewed);
            CurveReport curves(session, *viewed, queues.curves);
            CorrelationReport correlations(session, *viewed, queues.correlations);
            HistogramReport histograms(session, *viewed, queues.histograms, true);
            CompositeReport composite;
            for (ExaminationReport* report : std::initializer_list<ExaminationReport*>{
                     &list, &curves, &correlations, &histograms})
                composite.add(report->report());
            ReportDocument document;
            layouts.push_back(milliseconds([&] { document = composite.prepare(); }));
            Outcome written = succeeded();
            writes.push_back(milliseconds([&] { written = exportPdf(document, path); }));
            if (!written)
                throw DatabaseError(written.error());
            pages = document.pageCount();
        }
        const double layout = median(layouts);
        const double write = median(writes);
        std::printf("full report: %d measurements, %d curve pages, %d correlation pages, "
                    "%d histograms -> %d pages, %.1f KiB (median of %d runs)\n",
                    kMeasurements, kCurvePages, kCorrelationPages, kHistograms, pages,
                    QFileInfo(path).size() / 1024.0, runs);
        std::printf("  layout (statistics, charts) %8.1f ms   %6.2f ms per page\n", layout,
                    layout / pages);
        std::printf("  PDF writing                 %8.1f ms   %6.2f ms per page\n", write,
                    write / pages);
        std::printf("  total                       %8.1f ms   %6.2f ms per page\n", layout + write,
                    (layout + write) / pages);
        reportMeasure("full report to PDF, total", layout + write, "ms");
        reportMeasure("full report to PDF, per page", (layout + write) / pages, "ms");
        reportMeasure("full report to PDF, pages", pages, "pages");
        return 0;
    } catch (const DatabaseError& error) {
        std::fprintf(stderr, "examination_report_bench: %s\n", error.what());
        return 1;
    }
}
