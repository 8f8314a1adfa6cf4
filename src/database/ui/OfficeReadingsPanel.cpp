/*
 * Shows a patient's office blood-pressure readings as a list, with edits for the selected
 * reading's values, read-only means, and New, Delete and Mean buttons. load rebuilds the list from
 * the data module's cursor and picks the reading to select; `loading_` keeps the selection signal
 * from acting during the rebuild. `entering_` switches the value edits from showing a reading to
 * taking a new one. setEntering keeps the edits, the buttons and New's text in step and emits
 * enteringChanged. completeReading validates, stores the patient if needed, adds the reading and
 * reloads with it selected.
 */
#include "database/ui/OfficeReadingsPanel.h"

#include "database/DataModule.h"
#include "database/input/InputRefused.h"
#include "database/input/PatientInputRules.h"
#include "database/records/OfficeReadingRecords.h"
#include "database/ui/DesignText.h"
#include "database/ui/InputRefusal.h"
#include "frame/Session.h"
#include "frame/WallClock.h"
#include "frame/ui/Dialogs.h"
#include "frame/ui/Mnemonics.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace diurna {
namespace {

// The order matches the header labels set in the constructor.
enum Column { DateColumn, TimeColumn, SystoleColumn, DiastoleColumn, PulseColumn };
constexpr int kReadingDigits = 3;

// Each value edit takes up to kReadingDigits digits (0 to 999). The edit's length limit clips
// pasted text, and the digit-only validator allows an empty field while typing. The validator is
// parented to the edit.
QLineEdit* valueEdit(const char* name, QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setMaxLength(kReadingDigits);
    edit->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("\\d{0,%1}").arg(kReadingDigits)), edit));
    edit->setMaximumWidth(70);
    edit->setAlignment(Qt::AlignRight);
    return edit;
}

} // namespace

OfficeReadingsPanel::OfficeReadingsPanel(Session& session, TDMVesp& dataModule,
                                         std::function<int()> storedPatient, QWidget* parent)
    : QWidget(parent), session_(session), data_(dataModule),
      storedPatient_(std::move(storedPatient)), lbRendInt_(new QTreeWidget(this)),
      txtSystole_(valueEdit("txtSystole", this)), txtDiastole_(valueEdit("txtDiastole", this)),
      txtPulzus_(valueEdit("txtPulzus", this)), txtMeanSystole_(valueEdit("txtMeanSystole", this)),
      txtMeanDiastole_(valueEdit("txtMeanDiastole", this)),
      txtMeanPulzus_(valueEdit("txtMeanPulzus", this)), btnNew_(new QPushButton(this)),
      btnDelete_(new QPushButton(windowCaption(session, 462, "Delete reading______"), this)),
      btnMean_(new QPushButton(windowCaption(session, 461, "Mean of readings____"), this)) {
    lbRendInt_->setObjectName(QStringLiteral("lbRendInt"));
    lbRendInt_->setRootIsDecorated(false);
    lbRendInt_->setUniformRowHeights(true);
    lbRendInt_->setAllColumnsShowFocus(true);
    lbRendInt_->setHeaderLabels({session.text(57, "Date"), session.text(58, "Time"),
                                 session.text(362, "Sys"), session.text(363, "Dia"),
                                 session.text(364, "Pulse")});
    lbRendInt_->header()->resizeSection(DateColumn, 110);
    lbRendInt_->header()->resizeSection(TimeColumn, 70);
    // Without this, the pulse column would stretch to the list's width instead of keeping 60
    // pixels.
    lbRendInt_->header()->setStretchLastSection(false);
    for (int c : {SystoleColumn, DiastoleColumn, PulseColumn}) {
        lbRendInt_->header()->resizeSection(c, 60);
        lbRendInt_->headerItem()->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    }
    connect(lbRendInt_, &QTreeWidget::itemSelectionChanged, this,
            &OfficeReadingsPanel::lbRendIntSelectionChanged);

    // Only the three value edits switch between read-only and writable, in setEntering; the means
    // are never typed into.
    for (QLineEdit* mean : {txtMeanSystole_, txtMeanDiastole_, txtMeanPulzus_})
        mean->setReadOnly(true);
    btnNew_->setObjectName(QStringLiteral("btnNewReading"));
    btnDelete_->setObjectName(QStringLiteral("btnDeleteReading"));
    btnMean_->setObjectName(QStringLiteral("btnMean"));
    // None of these buttons should become an auto-default button that Enter in a value edit would
    // press.
    for (QPushButton* button : {btnNew_, btnDelete_, btnMean_})
        button->setAutoDefault(false);
    connect(btnNew_, &QPushButton::clicked, this, &OfficeReadingsPanel::btnNewClick);
    connect(btnDelete_, &QPushButton::clicked, this, &OfficeReadingsPanel::btnDeleteClick);
    connect(btnMean_, &QPushButton::clicked, this, &OfficeReadingsPanel::btnMeanClick);

    // The values of the selected reading and, beside them, the means of all readings.
    const QString unit = session.text(155, "mmHg");
    auto* values = new QGridLayout;
    auto* meanLabel = new QLabel(windowCaption(session, 224, "Mean_______"), this);
    values->addWidget(meanLabel, 0, 2, Qt::AlignRight);
    // A null unit means the session's mmHg text is used, so only pulse carries its own unit.
    const struct {
        QLineEdit* edit;
        QLineEdit* mean;
        int number;
        const char* design;
        const char* unit;
    } rows[] = {{txtSystole_, txtMeanSystole_, 221, "Systolic_______", nullptr},
                {txtDiastole_, txtMeanDiastole_, 222, "Diastolic______", nullptr},
                {txtPulzus_, txtMeanPulzus_, 364, "Pulse__________", "1/min"}};
    // Row 0 holds the Mean heading above the mean column.
    int row = 1;
    for (const auto& r : rows) {
        auto* label = new QLabel(windowCaption(session, r.number, r.design), this);
        label->setBuddy(r.edit);
        // A hidden value keeps its place, so that the means stay where they are.
        QSizePolicy policy = r.edit->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        r.edit->setSizePolicy(policy);
        values->addWidget(label, row, 0);
        values->addWidget(r.edit, row, 1);
        values->addWidget(r.mean, row, 2);
        values->addWidget(new QLabel(r.unit ? QString::fromLatin1(r.unit) : unit, this), row, 3);
        ++row;
    }
    // The empty fifth column takes the spare width, so label, value, mean and unit stay side by
    // side.
    values->setColumnStretch(4, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnNew_);
    buttons->addWidget(btnDelete_);
    buttons->addWidget(btnMean_);
    buttons->addStretch(1);

    auto* right = new QVBoxLayout;
    right->addLayout(values);
    right->addStretch(1);
    auto* top = new QHBoxLayout;
    // The list gets three fifths of the width and the values two fifths.
    top->addWidget(lbRendInt_, 3);
    top->addLayout(right, 2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addLayout(buttons);
    // This gives btnNew_ its New text (it is created without one), disables Delete and Mean while
    // nothing is loaded, hides the value edits, and emits enteringChanged(false).
    setEntering(false);
}

void OfficeReadingsPanel::load(int betegAz, int selectedVernyAzon) {
    betegAz_ = betegAz;
    // A patient not stored yet gets an empty cursor without querying the data module.
    readings_ = betegAz == -1 ? Cursor() : data_.officeReadings(betegAz);
    const QString dateFormat = session_.text(73, "dd/MM/yyyy");
    // Clearing and setting the current item both fire itemSelectionChanged; the handler returns
    // early while this is true, so it neither changes `vernyAzon_` nor stores a reading being
    // entered.
    loading_ = true;
    lbRendInt_->clear();
    QTreeWidgetItem* selected = nullptr;
    for (const Row& row : readings_) {
        const QDateTime taken = officeReadingMoment(row);
        const OfficeReadingValues values = officeReadingValuesOf(row);
        auto* item = new QTreeWidgetItem(lbRendInt_);
        item->setText(DateColumn, taken.date().toString(dateFormat));
        item->setText(TimeColumn, taken.time().toString(QStringLiteral("HH:mm")));
        item->setText(SystoleColumn, QString::number(values.systole));
        item->setText(DiastoleColumn, QString::number(values.diastole));
        item->setText(PulseColumn, QString::number(values.pulse));
        for (int c : {SystoleColumn, DiastoleColumn, PulseColumn})
            item->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
        // The reading's key travels with its line and is read back here and in
        // lbRendIntSelectionChanged.
        item->setData(DateColumn, Qt::UserRole, row.key());
        // With keys 5, 8 and 12: asking for 8 selects 8. Asking for 99 matches nothing and falls
        // back to the last line (12). Asking for -1 overwrites `selected` on each row and also
        // ends at 12.
        if (row.key() == selectedVernyAzon || selectedVernyAzon == -1)
            selected = item; // the last one when none is asked for
    }
    if (!selected && lbRendInt_->topLevelItemCount() > 0)
        selected = lbRendInt_->topLevelItem(lbRendInt_->topLevelItemCount() - 1);
    if (selected)
        lbRendInt_->setCurrentItem(selected);
    loading_ = false;
    // This stays -1 when the list is empty, which btnDeleteClick checks.
    vernyAzon_ = selected ? selected->data(DateColumn, Qt::UserRole).toInt() : -1;

    const bool any = !readings_.isEmpty();
    // Without readings, the value edits are hidden unless a reading is being entered.
    setInputsShown(any);
    btnMean_->setEnabled(any && !entering_);
    btnDelete_->setEnabled(any && !entering_);
    if (any) {
        Cursor rows = readings_;
        // The selected reading's row is found by its key to fill the value edits.
        rows.locate({{QStringLiteral("VernyAzon"), vernyAzon_}});
        showValues(officeReadingValuesOf(rows.current()));
        showMeans(officeReadingMeans(readings_));
    } else {
        showValues(std::nullopt);
        showMeans(std::nullopt);
    }
}

// The edits are also shown while entering, so a patient with no readings can get a first one.
void OfficeReadingsPanel::setInputsShown(bool shown) {
    for (QLineEdit* edit : {txtSystole_, txtDiastole_, txtPulzus_})
        edit->setVisible(shown || entering_);
}

void OfficeReadingsPanel::showValues(const std::optional<OfficeReadingValues>& values) {
    txtSystole_->setText(values ? QString::number(values->systole) : QString());
    txtDiastole_->setText(values ? QString::number(values->diastole) : QString());
    txtPulzus_->setText(values ? QString::number(values->pulse) : QString());
}

void OfficeReadingsPanel::showMeans(const std::optional<OfficeReadingValues>& means) {
    txtMeanSystole_->setText(means ? QString::number(means->systole) : QString());
    txtMeanDiastole_->setText(means ? QString::number(means->diastole) : QString());
    txtMeanPulzus_->setText(means ? QString::number(means->pulse) : QString());
}

// The value edits are writable only while entering. New's text toggles to Save, and mnemonics are
// reassigned for the whole window because a caption changed. Delete and Mean are off while
// entering.
void OfficeReadingsPanel::setEntering(bool entering) {
    entering_ = entering;
    for (QLineEdit* edit : {txtSystole_, txtDiastole_, txtPulzus_})
        edit->setReadOnly(!entering);
    btnNew_->setText(entering ? windowCaption(session_, 61, "Save________")
                              : windowCaption(session_, 60, "New_________"));
    assignMnemonics(window());
    const bool any = !readings_.isEmpty();
    btnDelete_->setEnabled(any && !entering);
    btnMean_->setEnabled(any && !entering);
    setInputsShown(any);
    emit enteringChanged(entering);
}

// The first press starts a reading with blank edits. The second press stores it, or on refusal
// shows the reason and puts focus back on the systolic edit, leaving entry on.
void OfficeReadingsPanel::btnNewClick() {
    if (!entering_) {
        setEntering(true);
        showValues(std::nullopt);
        txtSystole_->setFocus();
        return;
    }
    try {
        completeReading();
    } catch (const InputRefused& refused) {
        showRefusal(session_, refused, txtSystole_);
    }
}

void OfficeReadingsPanel::completeReading() {
    // Outside entry this is a no-op, so callers may call it unconditionally.
    if (!entering_)
        return;
    // Validation comes first: a refusal throws before the patient is stored or anything is added,
    // and `entering_` stays true.
    const OfficeReadingValues values =
        requireOfficeReading(txtSystole_->text(), txtDiastole_->text(), txtPulzus_->text());
    const int betegAz = storedPatient_();
    const int key = addOfficeReading(data_, betegAz, values, wallClockNow());
    // Entry is ended before load, because load enables Delete and Mean only when `entering_` is
    // false.
    setEntering(false);
    load(betegAz, key);
}

void OfficeReadingsPanel::discardReading() {
    if (!entering_)
        return;
    setEntering(false);
    // The edits were blanked when entry began; reloading with the previously selected key shows
    // that reading's values again.
    load(betegAz_, vernyAzon_);
}

void OfficeReadingsPanel::btnDeleteClick() {
    const QTreeWidgetItem* item = lbRendInt_->currentItem();
    // Nothing is deleted without a selected reading.
    if (vernyAzon_ == -1 || !item)
        return;
    // The reading is named, so that the user sees which of several alike rows goes.
    const QString reading = item->text(DateColumn) + QLatin1Char(' ') + item->text(TimeColumn) +
                            QStringLiteral("   ") + item->text(SystoleColumn) + QLatin1Char('/') +
                            item->text(DiastoleColumn) + QStringLiteral(" mmHg   ") +
                            item->text(PulseColumn) + QLatin1Char(' ') +
                            lbRendInt_->headerItem()->text(PulseColumn);
    const QStringList lines = {session_.text(1181, "Do you want to delete this office reading?"),
                               QString(), reading};
    if (dialogs().message(lines, MessageKind::Question, DialogButton::Yes | DialogButton::No) !=
        DialogResult::Yes)
        return;
    deleteOfficeReading(data_, vernyAzon_);
    // No key is passed, so the reload selects the last remaining reading.
    load(betegAz_);
}

void OfficeReadingsPanel::btnMeanClick() {
    const std::optional<OfficeReadingValues> means = officeReadingMeans(readings_);
    // A missing result is reported instead of blanking the shown means.
    if (!means) {
        dialogs().warn(session_.text(68, "The mean values could not be calculated."));
        return;
    }
    showMeans(means);
}

void OfficeReadingsPanel::lbRendIntSelectionChanged() {
    const QTreeWidgetItem* item = lbRendInt_->currentItem();
    // Signals from load's rebuild and a selection cleared to nothing are ignored.
    if (loading_ || !item)
        return;
    vernyAzon_ = item->data(DateColumn, Qt::UserRole).toInt();
    // Choosing another reading while entering stores the reading being typed. load then selects
    // the new one; a refusal keeps entry on, with focus on the systolic edit.
    if (entering_) {
        try {
            completeReading();
        } catch (const InputRefused& refused) {
            showRefusal(session_, refused, txtSystole_);
        }
        return;
    }
    Cursor rows = readings_;
    if (rows.locate({{QStringLiteral("VernyAzon"), vernyAzon_}}))
        showValues(officeReadingValuesOf(rows.current()));
    showMeans(officeReadingMeans(readings_));
}

} // namespace diurna
