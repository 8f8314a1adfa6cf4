#include "reports/ComposedReport.h"

#include "analysis/Conclusion.h"
#include "analysis/Guideline.h"
#include "analysis/InterpretationReader.h"
#include "analysis/ViewedExamination.h"
#include "frame/Session.h"
#include "frame/WallClock.h"
#include "reports/CorrelationReport.h"
#include "reports/CurveReport.h"
#include "reports/FindingsReport.h"
#include "reports/HistogramReport.h"
#include "reports/InterpretationReport.h"
#include "reports/MeasurementListReport.h"
#include "reports/PatientReport.h"
#include "reports/PdfExport.h"
#include "reports/StatisticsReport.h"

#include <stdexcept>

namespace diurna {
namespace {

ReportDocument prepared(ExaminationReport& report, const QDateTime& printDate) {
    report.report().setPrintDate(printDate);
    return report.prepare();
}

// The interpretation of the whole examination; the viewer's segment does not change it.
Interpretation interpretationOf(const CompositionInput& input) {
    const Guideline guideline = configuredGuideline(input.session.settings.values());
    Expected<Interpretation> interpretation =
        interpretExamination(input.db, input.viewed.vizsAz(), guideline);
    if (!interpretation)
        throw std::runtime_error(interpretation.error().toStdString());
    return std::move(*interpretation);
}

ReportDocument partDocument(const CompositionInput& input, const PrintQueues& queues,
                            ComposedPart part, const QDateTime& printDate) {
    const Session& session = input.session;
    const ViewedExamination& viewed = input.viewed;
    switch (part) {
    case ComposedPart::Patient: {
        const QString dateFormat = session.text(73, "dd/MM/yyyy");
        return patientReportDocument(
            session,
            patientReportContent(input.db, viewed.patient(), viewed.physician(),
                                 reportSubject(session, viewed), dateFormat),
            printDate);
    }
    case ComposedPart::Cv:
        return input.sources.cvReport ? input.sources.cvReport(reportSubject(session, viewed))
                                      : ReportDocument();
    case ComposedPart::Correlation: {
        if (queues.correlations.empty())
            return {};
        CorrelationReport report(session, viewed, queues.correlations);
        return prepared(report, printDate);
    }
    case ComposedPart::Curve: {
        if (queues.curves.empty())
            return {};
        CurveReport report(session, viewed, queues.curves);
        return prepared(report, printDate);
    }
    case ComposedPart::Statistics: {
        if (queues.curves.empty())
            return {};
        StatisticsReport report(session, viewed, queues.curves);
        return prepared(report, printDate);
    }
    case ComposedPart::Findings: {
        if (queues.curves.empty())
            return {};
        FindingsReport report(session, viewed, queues.curves,
                              storedConclusion(input.db, viewed.patient()),
                              interpretationOf(input));
        return prepared(report, printDate);
    }
    case ComposedPart::Histogram: {
        if (queues.histograms.empty())
            return {};
        HistogramReport report(session, viewed, queues.histograms, input.histogramNumbering);
        return prepared(report, printDate);
    }
    case ComposedPart::Interpretation:
        return interpretationReportDocument(session, interpretationOf(input),
                                            reportSubject(session, viewed), printDate);
    case ComposedPart::Comparison: {
        Expected<std::vector<ComparisonRow>> rows = compareExaminations(
            input.db, viewed.patient(), configuredGuideline(session.settings.values()));
        if (!rows)
            throw std::runtime_error(rows.error().toStdString());
        return comparisonReportDocument(session, *rows, reportSubject(session, viewed), printDate);
    }
    case ComposedPart::MeasurementList:
        break;
    }
    MeasurementListReport report(session, viewed);
    return prepared(report, printDate);
}

} // namespace

ComposedDocument composeDocumentWithParts(const CompositionInput& input, const PrintQueues& queues,
                                          const std::vector<ComposedPart>& parts) {
    const QDateTime printDate = input.printDate.isValid() ? input.printDate : wallClockNow();
    ComposedDocument composed;
    for (ComposedPart part : parts) {
        ReportDocument document = partDocument(input, queues, part, printDate);
        composed.pageParts.insert(composed.pageParts.end(), size_t(document.pageCount()), part);
        composed.document.append(std::move(document));
    }
    return composed;
}

ReportDocument composeDocument(const CompositionInput& input, const PrintQueues& queues,
                               const std::vector<ComposedPart>& parts) {
    return composeDocumentWithParts(input, queues, parts).document;
}

ComposedSegment composedSegment(const ViewedExamination& viewed) {
    return {viewed.vizsAz(), viewed.shownFrom(), viewed.shownTo()};
}

ReportDocument standardDocument(const CompositionInput& input) {
    const StandardReportSettings settings =
        StandardReportSettings::read(input.session.settings.configuration());
    PrintQueues queues;
    appendStandardQueues(queues, settings, composedSegment(input.viewed));
    return composeDocument(input, queues, standardParts(settings));
}

ReportDocument fullReportDocument(const CompositionInput& input) {
    return composeDocument(input, fullReportQueues(composedSegment(input.viewed)),
                           fullReportParts());
}

Outcome exportStandardReportPdf(const CompositionInput& input, PrintQueues queued,
                                const QString& path) {
    try {
        const StandardReportSettings settings =
            StandardReportSettings::read(input.session.settings.configuration());
        appendStandardQueues(queued, settings, composedSegment(input.viewed));
        ComposedDocument composed =
            composeDocumentWithParts(input, queued, standardPdfParts(settings));
        if (composed.document.isEmpty())
            return Failure{QStringLiteral("The standard report has no pages.")};
        // A file that travels with the exchange file carries no page numbers; the findings
        // page keeps its own, as it does on paper.
        composed.document.setNumbered(
            [&](int page) { return composed.pageParts[size_t(page)] == ComposedPart::Findings; });
        return exportPdf(composed.document, path, input.session.text(296, "ABPM report"));
    } catch (const std::exception& error) {
        return Failure{QString::fromLocal8Bit(error.what())};
    }
}

} // namespace diurna
