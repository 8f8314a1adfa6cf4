#pragma once

#include "reports/ReportDocument.h"
#include "risk/CvReportContent.h"

#include <QDateTime>

namespace diurna {

struct Session;

// The CV report's page as it prints, in the preview, on paper and in a PDF file: the report
// page frame (brand pictures, title, patient, birth date and physician, the printing date, page
// number and company lines) around one line per line of `content` — captions with their values
// in a column beside them, sections in bold, the risk line last. `printDate` is a wall-clock
// time (the computer's clock unless given).
ReportDocument cvReportDocument(const Session& session, const CvReportContent& content,
                                const QDateTime& printDate = QDateTime());

} // namespace diurna
