#include "app/gui/ViewerWiring.h"

#include "analysis/PrintQueueStore.h"
#include "analysis/ui/ExaminationViewer.h"
#include "analysis/ui/ViewerTimeEditor.h"
#include "database/ui/DatabaseWindows.h"
#include "frame/Session.h"
#include "frame/ui/Dialogs.h"
#include "reports/MeasurementListReport.h"
#include "reports/QueueReports.h"
#include "reports/ui/ReportPreviewWindow.h"
#include "reports/ui/TprintdelDialog.h"

#include <QApplication>

namespace diurna {

namespace {

void preview(const Session& session, ExaminationReport& report) {
    ReportPreviewWindow::open(session, report.prepare(), report.title(),
                              QApplication::activeWindow());
}

} // namespace

ViewerHooks makeViewerHooks(Session& session, TDMVesp& data,
                            std::shared_ptr<DatabaseWindows> database) {
    ViewerHooks hooks;
    hooks.editTime = interDayTimeEditor(session);
    // The reports read this workstation's queues as they are when the preview opens.
    hooks.previewQueue = [&session, &data](const ViewedExamination& viewed, PrintQueueKind kind,
                                           bool histogramNumbering) {
        const auto report =
            queueReport(session, viewed, loadPrintQueues(data), kind, histogramNumbering);
        preview(session, *report);
    };
    hooks.removeQueuedPage = [&session, &data](const ViewedExamination&, PrintQueueKind kind) {
        TprintdelDialog dialog(session, data, kind, QApplication::activeWindow());
        dialog.showModal();
    };
    hooks.printMeasurementList = [&session](const ViewedExamination& viewed) {
        MeasurementListReport report(session, viewed);
        preview(session, report);
    };
    hooks.showPatient = [database] { database->editPatient(); };
    hooks.showOpinion = [database] { database->showOpinion(); };
    return hooks;
}

} // namespace diurna
