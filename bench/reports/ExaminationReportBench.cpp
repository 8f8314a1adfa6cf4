// The full report of one examination rendered to PDF as the viewer queues it at its most: the
// measurement list of the largest download (744 measurements over two days), 48 curve pages,
// 4 correlation pages and 16 histograms, chained into one document. Prints the time to lay the
// document out and to write the file, in total and per page.
//
//   build/bench/examination_report_bench [--runs N] [--keep FILE.pdf]

#include "analysis/DayPeriods.h"
#include "analysis/PrintQueue.h"
#include "analysis/ViewedExamination.h"
#include "database/DataModule.h"
#include "database/DatabaseError.h"
#include "database/DayCount.h"
#include "frame/Session.h"
#include "frame/StartupSteps.h"
#include "frame/WallClock.h"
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
#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

using namespace diurna;

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kMeasurements = 744;
constexpr int kCurvePages = 48;
constexpr int kCorrelationPages = 4;
constexpr int kHistograms = 16;

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

template <typename Step> double milliseconds(Step step) {
    const auto begin = Clock::now();
    step();
    return std::chrono::duration<double, std::milli>(Clock::now() - begin).count();
}

int post(TDMVesp& db, const char* table,
         const std::vector<std::pair<const char*, QVariant>>& values) {
    Row row = db.append(QString::fromLatin1(table));
    for (const auto& [column, value] : values)
        row.setValue(QString::fromLatin1(column), value);
    db.post(row);
    return row.key();
}

// 744 measurements every 4 minutes from 2025-08-20 09:00, awake 06:00-22:00, a few invalid,
// noisy or commented ones, with the physician, the patient, the protocol and the six switches.
int storeExamination(TDMVesp& db, double start) {
    TransactionScope scope(db);
    const int doctor =
        post(db, "VizsOrv",
             {{"VezetekNev", QStringLiteral("Szabó")}, {"KeresztNev", QStringLiteral("Éva")}});
    const int patient = post(db, "Beteg",
                             {{"VizsOrvAz", doctor},
                              {"VezetekNev", QStringLiteral("Kiss")},
                              {"KeresztNev", QStringLiteral("Anna")}});
    Row exam = db.append(u"Vizsgalat");
    exam.setInteger(u"VizsOrvAz", doctor);
    exam.setInteger(u"BetegAz", patient);
    exam.setText(u"MuszTipus", QStringLiteral("D"));
    exam.setInteger(u"VizsNev", 1);
    exam.setText(u"VizsTipus", QStringLiteral("F"));
    exam.setDayCount(u"StartIdo", start);
    db.post(exam);
    const int vizsAz = exam.key();
    Row protocol = db.append(u"VizsDay");
    protocol.setInteger(u"VizsAz", vizsAz);
    protocol.setInteger(u"AktInter", 4);
    protocol.setInteger(u"PaszInter", 4);
    protocol.setInteger(u"VisIdo", 48);
    db.post(protocol);
    DayPeriods switches;
    for (int day = 0; day < 3; ++day) {
        const double date = std::floor(start) + day;
        switches.push_back({date + 6.0 / 24, 5});
        switches.push_back({date + 22.0 / 24, 4});
    }
    for (const DayPeriodSwitch& s : switches)
        post(db, "Napszak", {{"VizsAz", vizsAz}, {"MeresIdo", s.time}, {"Esemeny", s.kind}});
    unsigned seed = 12345;
    const auto next = [&seed](int spread) {
        seed = seed * 1103515245u + 12345u;
        return static_cast<int>((seed >> 16) % static_cast<unsigned>(spread));
    };
    for (int i = 0; i < kMeasurements; ++i) {
        const double at = start + i * 4.0 / 1440;
        const bool awake = isAwakeAt(switches, at);
        const int sys = (awake ? 128 : 112) + next(40) - 20;
        const int dia = (awake ? 80 : 68) + next(24) - 12;
        Row m = db.append(u"MerErtek");
        m.setInteger(u"VizsAz", vizsAz);
        m.setInteger(u"MeresSzam", i + 1);
        m.setDayCount(u"MeresIdo", at);
        m.setInteger(u"Systole", sys);
        m.setInteger(u"Diastole", dia);
        m.setInteger(u"MAP", dia + (sys - dia) / 3);
        m.setInteger(u"Pulzus", 60 + next(30));
        m.setInteger(u"Zajos", next(10) == 0 ? 1 : 0);
        m.setFlag(u"Ebren", awake);
        m.setFlag(u"Normal", true);
        m.setFlag(u"Ervenyes", next(25) != 0);
        m.setInteger(u"Esemeny", 0);
        if (next(20) == 0)
            m.setText(u"Megjegyzes", QStringLiteral("Walking up the stairs to the office"));
        db.post(m);
    }
    scope.commit();
    return vizsAz;
}

// The pages the viewer would queue: curves of sliding six-hour segments and of the whole test
// with each option, correlations of the four periods, histograms of every quantity and period.
PrintQueues fullQueues(int vizsAz, double start) {
    const double end = start + kMeasurements * 4.0 / 1440;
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
        const HomeFolder home = HomeFolder::resolve(dir.path());
        if (auto prepared = home.prepare(); !prepared)
            throw DatabaseError(prepared.error());
        auto configuration = openConfigurationSession(home);
        if (!configuration)
            throw DatabaseError(configuration.error());
        auto language = loadLanguage(home, QStringLiteral("Eng.msg"));
        if (!language)
            throw DatabaseError(language.error());
        const Session session{home, Settings(std::move(*configuration)), std::move(language->texts),
                              language->languageFile, language->helpPage};
        auto opened = TDMVesp::open(home, ProgramSettings{});
        if (!opened)
            throw DatabaseError(opened.error());
        TDMVesp& db = **opened;
        const double start = toDayCount(wallClock(QDate(2025, 8, 20), QTime(9, 0)));
        const int vizsAz = storeExamination(db, start);
        auto viewed = ViewedExamination::open(db, vizsAz, measurementListTexts(session));
        if (!viewed)
            throw DatabaseError(viewed.error());
        const PrintQueues queues = fullQueues(vizsAz, start);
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
        return 0;
    } catch (const DatabaseError& error) {
        std::fprintf(stderr, "examination_report_bench: %s\n", error.what());
        return 1;
    }
}
