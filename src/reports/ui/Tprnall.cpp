/*
 * Builds a three-tab print dialog: a standard report whose parts come from the stored settings, a
 * selection of parts chosen by the user, and a fixed full report, each composed into a
 * ReportDocument for preview or printing. begin (or showModal) must run first, since it stores the
 * examination, sources and working-file path that the composers use; the preview and print
 * handlers return at once while no examination is set. The database print queues are emptied
 * before each composition and whenever the dialog closes, so the selection tab takes the queued
 * pages from the viewer's working file.
 */
#include "reports/ui/Tprnall.h"

#include "analysis/PrintQueueStore.h"
#include "analysis/ViewedExamination.h"
#include "analysis/ViewerWorkingFile.h"
#include "database/DatabaseError.h"
#include "frame/Session.h"
#include "frame/ui/Dialogs.h"
#include "reports/ui/ReportPreviewWindow.h"
#include "reports/ui/ReportPrinting.h"
#include "reports/ui/TfrmReport.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace diurna {
namespace {

// Buttons are not auto-default, so Enter does not go to whichever button has focus; only the
// standard tab's preview is made the default.
QPushButton* button(const QString& text, const QString& name, QWidget* parent) {
    auto* pushButton = new QPushButton(text, parent);
    pushButton->setObjectName(name);
    pushButton->setAutoDefault(false);
    return pushButton;
}

QHBoxLayout* buttonRow(std::initializer_list<QPushButton*> buttons) {
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    for (QPushButton* pushButton : buttons)
        row->addWidget(pushButton);
    return row;
}

} // namespace

Tprnall::Tprnall(Session& session, TDMVesp& dataModule, QWidget* parent)
    : QDialog(parent), session_(session), data_(dataModule),
      settings_(new TfrmReport(session, this)) {
    setObjectName(QStringLiteral("prnall"));
    setWindowTitle(session.text(10, "Print"));
    pages_ = new QTabWidget(this);
    pages_->setObjectName(QStringLiteral("pgcPrint"));
    pages_->addTab(buildStandardTab(), session.text(296, "ABPM report"));
    pages_->addTab(buildOptionsTab(), session.text(297, "Program"));
    pages_->addTab(buildFullTab(), session.text(298, "Full report"));
    // Switching tabs refreshes the shown tab's content; see tabShown.
    connect(pages_, &QTabWidget::currentChanged, this, &Tprnall::tabShown);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages_);
    resize(520, 380);
}

Tprnall::~Tprnall() = default;

QWidget* Tprnall::buildStandardTab() {
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("tsStRep"));
    lbStRep_ = new QListWidget(page);
    lbStRep_->setObjectName(QStringLiteral("lbStRep"));
    auto* preview = button(session_.text(179, "Preview"), QStringLiteral("btnStPreview"), page);
    auto* print = button(session_.text(10, "Print"), QStringLiteral("btnStPrint"), page);
    // Made in the order they stand in the row, which is the order Tab walks them.
    auto* setup = button(session_.text(157, "Setup"), QStringLiteral("btnStSetup"), page);
    auto* cancel = button(session_.text(14, "Cancel"), QStringLiteral("btnStCancel"), page);
    preview->setDefault(true);
    connect(preview, &QPushButton::clicked, this, &Tprnall::btnStPreviewClick);
    connect(print, &QPushButton::clicked, this, &Tprnall::btnStPrintClick);
    connect(cancel, &QPushButton::clicked, this, &Tprnall::cancel);
    connect(setup, &QPushButton::clicked, this, &Tprnall::btnStSetupClick);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(lbStRep_, 1);
    layout->addLayout(buttonRow({preview, print, setup, cancel}));
    return page;
}

QWidget* Tprnall::buildOptionsTab() {
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("tsOptions"));
    auto* layout = new QVBoxLayout(page);
    // captions and names are indexed by Box, so their order must follow the enum.
    const QString captions[BoxCount] = {session_.text(153, "Patient report"),
                                        session_.text(92, "Cardiovascular risk factors"),
                                        session_.text(283, "Curve and statistics"),
                                        session_.text(197, "Correlation"),
                                        session_.text(198, "Histogram"),
                                        session_.text(195, "Measurement list"),
                                        session_.text(1069, "Guideline interpretation"),
                                        session_.text(1065, "Examinations side by side")};
    const char* names[BoxCount] = {"chPatient",   "chCv",   "chCurve",          "chCorr",
                                   "chHistogram", "chList", "chInterpretation", "chComparison"};
    for (int n = 0; n < BoxCount; ++n) {
        options_[n] = new QCheckBox(captions[n], page);
        options_[n]->setObjectName(QLatin1String(names[n]));
        layout->addWidget(options_[n]);
    }
    auto* preview = button(session_.text(179, "Preview"), QStringLiteral("btnOptPreview"), page);
    auto* cancel = button(session_.text(14, "Cancel"), QStringLiteral("btnOptCancel"), page);
    connect(preview, &QPushButton::clicked, this, &Tprnall::btnOptPreviewClick);
    connect(cancel, &QPushButton::clicked, this, &Tprnall::cancel);
    layout->addStretch(1);
    layout->addLayout(buttonRow({preview, cancel}));
    return page;
}

QWidget* Tprnall::buildFullTab() {
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("tsFullRep"));
    auto* layout = new QVBoxLayout(page);
    for (int n = 0; n < kFullBoxes; ++n) {
        // The full tab copies the captions of the options tab's first kFullBoxes boxes, so the
        // constructor must build the options tab before this one. These boxes are ticked and
        // disabled: they show the fixed content and offer no choice.
        full_[n] = new QCheckBox(options_[n]->text(), page);
        full_[n]->setChecked(true);
        full_[n]->setEnabled(false);
        layout->addWidget(full_[n]);
    }
    auto* preview = button(session_.text(179, "Preview"), QStringLiteral("btnFullPreview"), page);
    auto* cancel = button(session_.text(14, "Cancel"), QStringLiteral("btnFullCancel"), page);
    connect(preview, &QPushButton::clicked, this, &Tprnall::btnFullPreviewClick);
    connect(cancel, &QPushButton::clicked, this, &Tprnall::cancel);
    layout->addStretch(1);
    layout->addLayout(buttonRow({preview, cancel}));
    return page;
}

void Tprnall::begin(const ViewedExamination& viewed, const ComposerSources& sources,
                    const QString& workingFile) {
    // The examination is kept by address, so it must outlive every later preview or print from
    // this dialog.
    viewed_ = &viewed;
    sources_ = sources;
    workingFile_ = workingFile;
    setOptionBoxes();
    // Blocked so that returning to the first tab does not run tabShown; the list is filled once,
    // on the next line.
    const QSignalBlocker quiet(pages_);
    pages_->setCurrentIndex(0);
    fillStandardList();
}

int Tprnall::showModal(const ViewedExamination& viewed, const ComposerSources& sources,
                       const QString& workingFile) {
    begin(viewed, sources, workingFile);
    return exec();
}

void Tprnall::setOptionBoxes() {
    // Each begin resets the fixed boxes: patient, CV and measurement list ticked, interpretation
    // and side-by-side unticked, all enabled.
    for (Box box : {Patient, Cv, MeasurementList}) {
        options_[box]->setEnabled(true);
        options_[box]->setChecked(true);
    }
    for (Box box : {Interpretation, Comparison}) {
        options_[box]->setEnabled(true);
        options_[box]->setChecked(false);
    }
    PrintQueues queued;
    // On a database error queued stays empty, so the three queue boxes end up disabled and
    // unticked.
    try {
        queued = loadPrintQueues(data_);
    } catch (const DatabaseError& error) {
        dialogs().error(error.message());
    }
    const std::pair<Box, PrintQueueKind> queues[] = {{Curve, PrintQueueKind::Curve},
                                                     {Correlation, PrintQueueKind::Correlation},
                                                     {Histogram, PrintQueueKind::Histogram}};
    // A queue box is enabled and ticked only when the database queue holds at least one entry of
    // its kind.
    for (const auto& [box, kind] : queues) {
        const bool any = queued.count(kind) > 0;
        options_[box]->setEnabled(any);
        options_[box]->setChecked(any);
    }
}

void Tprnall::tabShown(int index) {
    // Tab 0 re-reads the stored settings, which the setup window may have changed; tab 1 merges in
    // the working file; tab 2 has nothing to refresh.
    if (index == 0)
        fillStandardList();
    else if (index == 1)
        takeWorkingFile();
}

void Tprnall::takeWorkingFile() {
    // Each page the viewer queued since it opened offers its report.
    const PrintQueues fromFile = ViewerWorkingFile(workingFile_).read();
    const std::pair<Box, PrintQueueKind> queues[] = {{Curve, PrintQueueKind::Curve},
                                                     {Correlation, PrintQueueKind::Correlation},
                                                     {Histogram, PrintQueueKind::Histogram}};
    for (const auto& [box, kind] : queues) {
        // Only turns boxes on: a kind missing from the file leaves its box as setOptionBoxes left
        // it, so a box ticked from the database stays ticked.
        if (fromFile.count(kind) > 0) {
            options_[box]->setEnabled(true);
            options_[box]->setChecked(true);
        }
    }
}

void Tprnall::fillStandardList() {
    lbStRep_->clear();
    // The list follows the configuration, not the settings window's boxes, so it shows what was
    // last stored.
    lbStRep_->addItems(standardPartNames(
        session_, StandardReportSettings::read(session_.settings.configuration())));
}

QStringList Tprnall::standardList() const {
    QStringList lines;
    for (int row = 0; row < lbStRep_->count(); ++row)
        lines << lbStRep_->item(row)->text();
    return lines;
}

void Tprnall::emptyQueues() {
    try {
        // A failure is reported and swallowed, so the preview or print that called this still goes
        // ahead.
        clearPrintQueues(data_);
    } catch (const DatabaseError& error) {
        dialogs().error(error.message());
    }
}

CompositionInput Tprnall::input() const {
    // Dereferences viewed_, so each caller checks it first.
    return CompositionInput{session_, data_, *viewed_, sources_, histogramNumbering_, {}};
}

void Tprnall::preview(ReportDocument document, const QString& title) {
    ReportPreviewWindow::open(session_, std::move(document), title, this);
}

void Tprnall::btnStPreviewClick() {
    // Without an examination from begin there is nothing to compose, so the click does nothing.
    if (!viewed_)
        return;
    emptyQueues();
    preview(standardDocument(input()), session_.text(296, "ABPM report"));
}

void Tprnall::btnStPrintClick() {
    if (!viewed_)
        return;
    emptyQueues();
    // Goes straight to the default printer, with no preview.
    printOnDefaultPrinter(standardDocument(input()), session_, session_.text(296, "ABPM report"));
}

void Tprnall::btnStSetupClick() {
    // The settings window stores its boxes when it closes, so the list is refilled from the
    // configuration right after.
    settings_->showModal();
    fillStandardList();
}

void Tprnall::btnOptPreviewClick() {
    if (!viewed_)
        return;
    emptyQueues();
    // The database queues were just emptied, so the queued pages come from the viewer's working
    // file.
    const PrintQueues queues = ViewerWorkingFile(workingFile_).read();
    ComposedOptions chosen;
    chosen.patient = options_[Patient]->isChecked();
    chosen.cv = options_[Cv]->isChecked();
    chosen.curve = options_[Curve]->isChecked();
    chosen.correlation = options_[Correlation]->isChecked();
    chosen.histogram = options_[Histogram]->isChecked();
    chosen.measurementList = options_[MeasurementList]->isChecked();
    chosen.interpretation = options_[Interpretation]->isChecked();
    chosen.comparison = options_[Comparison]->isChecked();
    preview(composeDocument(input(), queues, optionParts(chosen)), session_.text(297, "Program"));
}

void Tprnall::btnFullPreviewClick() {
    if (!viewed_)
        return;
    emptyQueues();
    preview(fullReportDocument(input()), session_.text(298, "Full report"));
    // Emptied again once the preview call returns, on top of the emptying before composing.
    emptyQueues();
}

void Tprnall::cancel() {
    // Every preview window is closed before the dialog is rejected; reject leads to done, which
    // empties the queues.
    ReportPreviewWindow::closeAll();
    reject();
}

void Tprnall::done(int result) {
    // Runs for accept and reject alike, so no way of closing leaves pages in the database queues.
    emptyQueues();
    QDialog::done(result);
}

} // namespace diurna
