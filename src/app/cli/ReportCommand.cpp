// diurna-cli report: the standard report of an examination as the exchange export writes it, or
// its full report, as one PDF file.

#include "analysis/MeasurementListTexts.h"
#include "analysis/ViewedExamination.h"
#include "app/cli/Commands.h"
#include "database/DataModule.h"
#include "exchange/StandardReport.h"
#include "frame/ProgramSettings.h"
#include "reports/ComposedReport.h"
#include "reports/PdfExport.h"

#include <limits>

namespace diurna::cli {
namespace {

const char* kReportUsage =
    "diurna-cli [--home DIR] report --exam VIZSAZ --pdf OUT [--kind standard|full]";

} // namespace

int runReport(CliContext& context) {
    QStringList args = context.args;
    const auto exam = takeOption(args, QStringLiteral("--exam"));
    const auto pdf = takeOption(args, QStringLiteral("--pdf"));
    const auto kind = takeOption(args, QStringLiteral("--kind"));
    bool numeric = false;
    // Without --exam, numeric stays false and the command gives the usage text.
    const int vizsAz = exam ? exam->toInt(&numeric) : 0;
    // An absent --kind means standard. Any value other than "standard" or "full" is refused.
    const bool full = kind && *kind == QLatin1String("full");
    if (!args.isEmpty() || !numeric || vizsAz <= 0 || !pdf || pdf->isEmpty() ||
        (kind && !full && *kind != QLatin1String("standard")))
        return usage(QString::fromLatin1(kReportUsage));

    auto configuration = context.configuration();
    if (!configuration)
        return fail(configuration.error());
    // The home folder is copied out first, because languageSession takes ownership of the
    // configuration below.
    const HomeFolder home = configuration->home();
    auto database = TDMVesp::open(home, loadProgramSettings(*configuration));
    if (!database)
        return fail(database.error());
    const TDMVesp& db = **database;
    const Session session = languageSession(home, std::move(*configuration));
    if (!full) {
        // Exactly what Save writes beside the exchange file.
        StandardReportRequest request;
        request.vizsAz = vizsAz;
        request.pdfPath = *pdf;
        // standardReportWriter returns a callable that is invoked at once with the request.
        if (const Outcome written = standardReportWriter(session, db)(request); !written)
            return fail(written.error());
        printLine(*pdf);
        return kExitDone;
    }
    auto viewed = ViewedExamination::open(db, vizsAz, measurementListTexts(session));
    if (!viewed)
        return fail(viewed.error());
    // The patient key is captured by value. The session and the database are captured by reference
    // and stay alive until exportPdf returns.
    const int betegAz = viewed->patient();
    CompositionInput input{session, db, *viewed, {}, false, {}};
    input.sources.cvReport = [&session, &db, betegAz](const ReportSubject& subject) {
        return examinationCvReport(session, db, betegAz, subject);
    };
    if (const Outcome written =
            exportPdf(fullReportDocument(input), *pdf, session.text(298, "Full report"));
        !written)
        return fail(written.error());
    printLine(*pdf);
    return kExitDone;
}

} // namespace diurna::cli
