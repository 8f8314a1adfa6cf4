/*
 * Owns the one risk factor dialog for the whole run and wires its report hooks, so printing from
 * the dialog and the patient window's CV report button both end in previewCvReport. That method
 * prepares the page from what is stored and shows it in a self-deleting, application-modal
 * preview.
 */
#include "risk/ui/RiskWindows.h"

#include "database/DataModule.h"
#include "frame/Session.h"
#include "frame/WallClock.h"
#include "frame/ui/Dialogs.h"
#include "frame/ui/PrinterCheck.h"
#include "reports/ui/ReportPreviewWindow.h"
#include "risk/CvReportPage.h"
#include "risk/TcvrepForm.h"
#include "risk/ui/TFormriziko.h"

#include <QApplication>

namespace diurna {

RiskWindows::RiskWindows(Session& session, TDMVesp& data)
    : session_(session), data_(data), riskWindow_(std::make_unique<TFormriziko>(session, data)) {
    // Printing from the dialog comes back through this object, and OK closes every open preview.
    riskWindow_->setHooks({&hasDefaultPrinter,
                           [this](const CvReportHeader& header) { previewCvReport(header); },
                           &ReportPreviewWindow::closeAll});
}

RiskWindows::~RiskWindows() = default;

void RiskWindows::riskFactors() {
    // begin() is false without a selected patient or when that patient's row cannot be found.
    if (!riskWindow_->begin()) {
        dialogs().inform(session_.text(169, "No patient is selected."));
        return;
    }
    riskWindow_->exec();
}

void RiskWindows::cvReport() {
    if (data_.selection().betegAz == -1) {
        dialogs().inform(session_.text(169, "No patient is selected."));
        return;
    }
    if (!defaultPrinterReady(session_))
        return;
    // The same header text the risk dialog prints with, so both routes give the same page.
    previewCvReport(cvReportHeaderOfSelection(data_, session_.text(73, "dd/MM/yyyy")));
}

void RiskWindows::previewCvReport(const CvReportHeader& header) {
    TcvrepForm report(session_, data_);
    report.SetCvReportHeader(header);
    const QDateTime now = wallClockNow();
    // One `now` serves both the age on the page and the document, so they cannot disagree around
    // midnight.
    const CvReportContent content = report.prepare(now.date());
    // Parented to the active modal window, if any, so the preview stacks above the risk dialog
    // when printing starts there.
    auto* preview = new ReportPreviewWindow(session_, cvReportDocument(session_, content, now),
                                            content.title, QApplication::activeModalWidget());
    preview->setAttribute(Qt::WA_DeleteOnClose);
    preview->setWindowModality(Qt::ApplicationModal);
    preview->show();
}

} // namespace diurna
