/*
 * Builds the standard report settings window from check boxes: the report parts, one correlation
 * box per period, a grid of curve overlays under Bars and Lines, and a period-by-quantity grid of
 * histograms. showModal loads the stored StandardReportSettings into the boxes, and done writes
 * back whatever they show, on any close. The findings box and the hidden statistics box drive two
 * handlers that keep them exclusive, lock the curve boxes, and free the patient report box only
 * while findings are ticked. load sets both with signals blocked, then runs one handler so the
 * loaded state obeys the same rules.
 */
#include "reports/ui/TfrmReport.h"

#include "frame/Session.h"
#include "frame/ui/Dialogs.h"
#include "frame/ui/TabOrder.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace diurna {
namespace {

// Each box is created with a parent, so Qt's parent-child ownership deletes it with the dialog;
// nothing here frees it explicitly.
QCheckBox* box(const QString& text, const QString& name, QWidget* parent) {
    auto* check = new QCheckBox(text, parent);
    check->setObjectName(name);
    return check;
}

} // namespace

TfrmReport::TfrmReport(Session& session, QWidget* parent) : QDialog(parent), session_(session) {
    setObjectName(QStringLiteral("frmReport"));
    setWindowTitle(session.text(296, "ABPM report"));
    const QString plus = QStringLiteral("+");
    chRep1_ = box(session.text(153, "Patient report"), QStringLiteral("chRep1"), this);
    chRep2_ = box(session.text(92, "Cardiovascular risk factors"), QStringLiteral("chRep2"), this);
    chRep3_ = box(session.text(283, "Curve and statistics"), QStringLiteral("chRep3"), this);
    chRep4_ = box(session.text(195, "Measurement list"), QStringLiteral("chRep4"), this);
    chRep5_ = box(session.text(296, "ABPM report"), QStringLiteral("chRep5"), this);
    chComparison_ = box(session.text(1065, "Examinations side by side"),
                        QStringLiteral("chStComparison"), this);
    // The statistics box takes part in the rules but is not offered.
    chRep3_->hide();

    // Four periods and four quantities: chCorr_ is indexed by period and chHist_ by period times
    // four plus quantity, so kCorrelations must not exceed 4 and kHistograms must not exceed 16.
    const QString periods[] = {session.text(270, "All data"), session.text(271, "Awake"),
                               session.text(272, "Asleep"), session.text(273, "Special")};
    const QString quantities[] = {session.text(221, "Systolic"), session.text(222, "Diastolic"),
                                  session.text(366, "MAP"), session.text(367, "HR")};

    auto* correlation = new QGroupBox(session.text(197, "Correlation"), this);
    auto* correlationLayout = new QVBoxLayout(correlation);
    for (int n = 0; n < StandardReportSettings::kCorrelations; ++n) {
        chCorr_[n] = box(periods[n], QStringLiteral("chCorr%1").arg(n + 1), correlation);
        correlationLayout->addWidget(chCorr_[n]);
    }

    auto* curves = new QGroupBox(session.text(196, "Blood pressure curve"), this);
    auto* curveLayout = new QGridLayout(curves);
    const QString comments = session.text(87, "Comments");
    const QString map = session.text(366, "MAP");
    const QString hourly = session.text(268, "Hourly averages");
    // The seven non-empty combinations of comments, MAP and hourly averages, in the order the
    // curve boxes use them within each column.
    const QString sets[] = {comments,
                            map,
                            hourly,
                            comments + plus + map,
                            map + plus + hourly,
                            comments + plus + hourly,
                            comments + plus + map + plus + hourly};
    curveLayout->addWidget(new QLabel(session.text(275, "Bars"), curves), 0, 0);
    curveLayout->addWidget(new QLabel(session.text(276, "Lines"), curves), 0, 1);
    // Box n takes set n % 7 and sits at row 1 + n % 7 (row 0 holds the headings) in column n / 7;
    // for example n = 9 shows the hourly averages in row 3 under Lines, and n = 2 shows the same
    // set under Bars.
    for (int n = 0; n < StandardReportSettings::kCurves; ++n) {
        chGraf_[n] = box(sets[n % 7], QStringLiteral("chGraf%1").arg(n + 1), curves);
        curveLayout->addWidget(chGraf_[n], 1 + n % 7, n / 7);
    }

    auto* histograms = new QGroupBox(session.text(198, "Histogram"), this);
    auto* histogramLayout = new QGridLayout(histograms);
    for (int n = 0; n < StandardReportSettings::kHistograms; ++n) {
        // Box n is period n / 4 with quantity n % 4, placed at row n % 4 and column n / 4; n = 6
        // reads "Awake+MAP" and stands in row 2, column 1.
        chHist_[n] = box(periods[n / 4] + plus + quantities[n % 4],
                         QStringLiteral("chHist%1").arg(n + 1), histograms);
        histogramLayout->addWidget(chHist_[n], n % 4, n / 4);
    }
    // The boxes are made a period (column) at a time; Tab reads the grid a row at a time.
    QList<QWidget*> histogramOrder;
    // Row 0 yields boxes 0, 4, 8, …, then row 1 yields 1, 5, 9, …, so Tab moves across a row
    // before going down to the next.
    for (int row = 0; row < 4; ++row)
        for (int n = row; n < StandardReportSettings::kHistograms; n += 4)
            histogramOrder << chHist_[n];
    chainTabOrder(histogramOrder);

    auto* btnSave = new QPushButton(session.text(61, "Save"), this);
    btnSave->setObjectName(QStringLiteral("btnSave"));
    // Enter presses Save, which only accepts the dialog; the storing happens in done.
    btnSave->setDefault(true);
    connect(btnSave, &QPushButton::clicked, this, &QDialog::accept);
    // Only the findings and statistics boxes carry rules; every other box changes nothing but
    // itself.
    connect(chRep5_, &QCheckBox::toggled, this, &TfrmReport::findingsToggled);
    connect(chRep3_, &QCheckBox::toggled, this, &TfrmReport::statisticsToggled);

    auto* reports = new QVBoxLayout;
    // The hidden statistics box still sits in this column; a hidden widget takes no room in a
    // layout.
    for (QCheckBox* check : {chRep1_, chRep2_, chRep3_, chRep4_, chRep5_, chComparison_})
        reports->addWidget(check);
    reports->addWidget(correlation);
    reports->addStretch(1);
    auto* columns = new QHBoxLayout;
    columns->addLayout(reports);
    columns->addWidget(curves);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnSave);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    layout->addWidget(histograms);
    layout->addLayout(buttons);
}

int TfrmReport::showModal() {
    // The stored settings are read anew on every showing, so the boxes show what the configuration
    // holds even when the last write failed.
    load(StandardReportSettings::read(session_.settings.configuration()));
    return exec();
}

void TfrmReport::load(const StandardReportSettings& settings) {
    // The patient report starts ticked and disabled; the findings' rule may free it.
    chRep1_->setEnabled(false);
    // Every box is enabled again except the patient report, undoing the locks the rules left from
    // an earlier showing; findChildren also reaches the boxes inside the group boxes.
    for (QCheckBox* check : findChildren<QCheckBox*>())
        check->setEnabled(check != chRep1_);
    // These setChecked calls fire no rule, since only the findings and statistics boxes are
    // connected.
    chRep1_->setChecked(settings.patientReport);
    chRep2_->setChecked(settings.cvReport);
    chRep4_->setChecked(settings.measurementList);
    chComparison_->setChecked(settings.comparison);
    for (int n = 0; n < StandardReportSettings::kCorrelations; ++n)
        chCorr_[n]->setChecked(settings.correlations[n]);
    for (int n = 0; n < StandardReportSettings::kHistograms; ++n)
        chHist_[n]->setChecked(settings.histograms[n]);
    for (int n = 0; n < StandardReportSettings::kCurves; ++n)
        chGraf_[n]->setChecked(settings.curves[n]);
    // Set without the rules first, then let the rules of what is on apply.
    {
        // Blocked, the two boxes take their stored values without their handlers running between
        // the steps. Unblocked, unticking a previously ticked findings box would force the patient
        // report on over its stored value, and with both stored ticked, ticking statistics would
        // untick findings.
        const QSignalBlocker findings(chRep5_);
        const QSignalBlocker statistics(chRep3_);
        chRep5_->setChecked(settings.findings);
        chRep3_->setChecked(settings.statistics);
    }
    // Findings win when both are stored: findingsToggled(true) unticks statistics, whose handler
    // now runs with false, and then locks out statistics and the curves and frees the patient
    // report. With neither stored, the patient report box stays disabled, showing its stored
    // value.
    if (settings.findings)
        findingsToggled(true);
    else if (settings.statistics)
        statisticsToggled(true);
}

// The findings report and the statistics each take the curve choices' place; the curve choices
// come back only when neither is ticked (unticking one from the other's rule must not free them).
void TfrmReport::findingsToggled(bool on) {
    // Unticking a ticked statistics box fires statisticsToggled(false) right here, which enables
    // the findings box and leaves the curves locked because findings is ticked.
    if (on)
        chRep3_->setChecked(false);
    chRep3_->setEnabled(!on);
    for (QCheckBox* curve : chGraf_) {
        if (on)
            curve->setChecked(false);
        // The curves are freed only when neither findings nor statistics is ticked. Example:
        // ticking statistics unticks findings, so this runs with on false while statistics is
        // ticked, and the curves stay disabled.
        curve->setEnabled(!on && !chRep3_->isChecked());
    }
    // The patient report can be left out only while the findings are chosen; turning them off
    // locks the box again and ticks it.
    chRep1_->setEnabled(on);
    if (!on)
        chRep1_->setChecked(true);
}

void TfrmReport::statisticsToggled(bool on) {
    // Mirrors findingsToggled, but leaves the patient report box alone.
    if (on)
        chRep5_->setChecked(false);
    chRep5_->setEnabled(!on);
    for (QCheckBox* curve : chGraf_) {
        if (on)
            curve->setChecked(false);
        curve->setEnabled(!on && !chRep5_->isChecked());
    }
}

StandardReportSettings TfrmReport::shownSettings() const {
    // Reads every box, enabled or not, so a locked box's tick is stored as shown.
    StandardReportSettings settings;
    settings.patientReport = chRep1_->isChecked();
    settings.cvReport = chRep2_->isChecked();
    settings.statistics = chRep3_->isChecked();
    settings.measurementList = chRep4_->isChecked();
    settings.comparison = chComparison_->isChecked();
    settings.findings = chRep5_->isChecked();
    for (int n = 0; n < StandardReportSettings::kCorrelations; ++n)
        settings.correlations[n] = chCorr_[n]->isChecked();
    for (int n = 0; n < StandardReportSettings::kHistograms; ++n)
        settings.histograms[n] = chHist_[n]->isChecked();
    for (int n = 0; n < StandardReportSettings::kCurves; ++n)
        settings.curves[n] = chGraf_[n]->isChecked();
    return settings;
}

void TfrmReport::done(int result) {
    // Closing in any way stores the boxes, as Save does.
    if (const Outcome stored = shownSettings().write(session_.settings.configuration()); !stored)
        dialogs().error(stored.error());
    QDialog::done(result);
}

} // namespace diurna
