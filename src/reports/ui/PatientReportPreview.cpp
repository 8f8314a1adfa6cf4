#include "reports/ui/PatientReportPreview.h"

#include "database/DataModule.h"
#include "frame/Session.h"
#include "frame/WallClock.h"
#include "reports/InterpretationReport.h"
#include "reports/PatientReport.h"
#include "reports/ui/ReportPreviewWindow.h"

#include <QApplication>

namespace diurna {
namespace {

QString joined(const std::optional<PersonName>& name) {
    return name ? name->familyName + QLatin1Char(' ') + name->firstName : QString();
}

} // namespace

void previewPatientReport(const Session& session, const TDMVesp& data,
                          const QString& birthDateText) {
    const CurrentSelection selection = data.selection();
    const ReportSubject subject{joined(data.physicianName(selection.vizsOrvAz)),
                                joined(data.patientName(selection.betegAz)), birthDateText};
    const PatientReportContent content = patientReportContent(
        data, selection.betegAz, selection.vizsOrvAz, subject, session.text(73, "dd/MM/yyyy"));
    auto* preview = new ReportPreviewWindow(
        session, patientReportDocument(session, content, wallClockNow()),
        session.text(153, "Patient report"), QApplication::activeModalWidget());
    preview->setAttribute(Qt::WA_DeleteOnClose);
    preview->setWindowModality(Qt::ApplicationModal);
    preview->show();
}

void previewExaminationComparison(const Session& session, const TDMVesp& data, int betegAz,
                                  const std::vector<ComparisonRow>& rows) {
    const ReportSubject subject =
        patientSubject(session, data, betegAz, data.selection().vizsOrvAz);
    auto* preview = new ReportPreviewWindow(
        session, comparisonReportDocument(session, rows, subject, wallClockNow()),
        session.text(1065, "Examinations side by side"), QApplication::activeModalWidget());
    preview->setAttribute(Qt::WA_DeleteOnClose);
    preview->setWindowModality(Qt::ApplicationModal);
    preview->show();
}

} // namespace diurna
