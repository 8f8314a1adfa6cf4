#pragma once

#include "analysis/PrintQueue.h"
#include "frame/Expected.h"
#include "reports/ReportComposition.h"
#include "reports/ReportDocument.h"
#include "reports/ReportSubject.h"

#include <QDateTime>
#include <functional>

namespace diurna {

class TDMVesp;
class ViewedExamination;
struct Session;

// What a composed document takes from the floors above the reports: the CV report of the
// examination's patient with these header texts (empty: the document has none).
struct ComposerSources {
    std::function<ReportDocument(const ReportSubject&)> cvReport;
};

// What every document of the composer is made from: the examination with the viewer's
// choices, the queues to print and the histogram numbering the viewer copied last.
struct CompositionInput {
    const Session& session;
    const TDMVesp& db;
    const ViewedExamination& viewed;
    ComposerSources sources;
    bool histogramNumbering = false;
    QDateTime printDate; // wall-clock; the computer's clock unless set
};

// The reports of `parts`, in that order, one document with pages numbered on across them.
ReportDocument composeDocument(const CompositionInput& input, const PrintQueues& queues,
                               const std::vector<ComposedPart>& parts);

// The parts of the document as they print: the part of each page, in page order.
struct ComposedDocument {
    ReportDocument document;
    std::vector<ComposedPart> pageParts;
};
ComposedDocument composeDocumentWithParts(const CompositionInput& input, const PrintQueues& queues,
                                          const std::vector<ComposedPart>& parts);

// The segment of the examination the composer's rows carry: the viewer's shown-from and
// shown-to.
ComposedSegment composedSegment(const ViewedExamination& viewed);

// The standard report as one PDF file: the standard rows appended to `queued` (the pages the
// user queued come first), the documents in the file's order, no page numbers on the pages of
// the reports that print them on paper (every one but the findings). Written through a
// temporary file; any failure is returned, and no torn file is left.
Outcome exportStandardReportPdf(const CompositionInput& input, PrintQueues queued,
                                const QString& path);

// The full report of the segment, or the standard report alone, for the command line's PDF.
ReportDocument standardDocument(const CompositionInput& input);
ReportDocument fullReportDocument(const CompositionInput& input);

} // namespace diurna
