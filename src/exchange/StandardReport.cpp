#include "exchange/StandardReport.h"

#include "analysis/MeasurementListTexts.h"
#include "analysis/ViewedExamination.h"
#include "frame/Session.h"
#include "frame/WallClock.h"
#include "reports/ComposedReport.h"
#include "risk/CvReportPage.h"
#include "risk/TcvrepForm.h"

namespace diurna {

ReportDocument examinationCvReport(const Session& session, const TDMVesp& db, int betegAz,
                                   const ReportSubject& subject) {
    TcvrepForm report(session, db);
    report.SetCvReportHeader({subject.physicianText, subject.patientText,
                              CvReportHeader::StoredBirthDate, subject.birthDateText});
    const QDateTime now = wallClockNow();
    return cvReportDocument(session, report.prepareFor(betegAz, now.date()), now);
}

StandardReportWriter standardReportWriter(const Session& session, const TDMVesp& db,
                                          QueuedForReport queued) {
    return [&session, &db, queued](const StandardReportRequest& request) -> Outcome {
        try {
            auto viewed =
                ViewedExamination::open(db, request.vizsAz, measurementListTexts(session));
            if (!viewed)
                return Failure{viewed.error()};
            const int betegAz = viewed->patient();
            CompositionInput input{session, db, *viewed, {}, false, {}};
            input.sources.cvReport = [&session, &db, betegAz](const ReportSubject& subject) {
                return examinationCvReport(session, db, betegAz, subject);
            };
            if (queued.histogramNumbering)
                input.histogramNumbering = queued.histogramNumbering();
            return exportStandardReportPdf(input, queued.pages ? queued.pages() : PrintQueues(),
                                           request.pdfPath);
        } catch (const std::exception& error) {
            return Failure{QString::fromLocal8Bit(error.what())};
        }
    };
}

} // namespace diurna
