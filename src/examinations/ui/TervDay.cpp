#include "examinations/ui/TervDay.h"

#include "database/DataModule.h"
#include "device/records/StampText.h"
#include "device/ui/TVS_IOForm.h"
#include "examinations/PeriodTimes.h"
#include "examinations/PresetStore.h"
#include "examinations/ProtocolSend.h"
#include "examinations/TimeSteps.h"
#include "examinations/ui/DayIdok.h"
#include "examinations/ui/ProtocolNumberBox.h"
#include "examinations/ui/StartIdoB.h"
#include "examinations/ui/TervDayUj.h"
#include "frame/Session.h"
#include "frame/WallClock.h"
#include "frame/ui/Dialogs.h"
#include "frame/ui/Mnemonics.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace diurna {
namespace {

constexpr int kMinuteMs = 60 * 1000;

QLineEdit* readOnlyField(const char* name, QWidget* parent) {
    auto* field = new QLineEdit(parent);
    field->setObjectName(QLatin1String(name));
    field->setReadOnly(true);
    field->setFocusPolicy(Qt::NoFocus);
    return field;
}

QPushButton* chooserButton(const char* name, QWidget* parent) {
    auto* button = new QPushButton(QStringLiteral("..."), parent);
    button->setObjectName(QLatin1String(name));
    button->setAutoDefault(false);
    button->setFixedWidth(button->fontMetrics().horizontalAdvance(QStringLiteral("....")) + 16);
    return button;
}

std::optional<DayTime> timeIn(const QLineEdit* field) {
    return parseDayTime(field->text());
}

} // namespace

TervDay::TervDay(Session& session, TDMVesp& dataModule, ReservationLocks& locks,
                 TransferPorts ports, std::function<QDateTime()> now, QWidget* parent)
    : QDialog(parent), session_(session), data_(dataModule), locks_(locks),
      ports_(std::move(ports)),
      now_(now ? std::move(now) : std::function<QDateTime()>(wallClockNow)),
      ujIdo_(new QTimer(this)), dayIdok_(new DayIdok(session, this)),
      startIdoB_(new StartIdoB(session, now_, this)),
      tervDayUj_(new TervDayUj(session, dataModule, this)) {
    setObjectName(QStringLiteral("TervDay"));
    setWindowTitle(session.text(394, "Measurement protocol set-up"));
    ujIdo_->setObjectName(QStringLiteral("UjIdo"));
    ujIdo_->setInterval(kMinuteMs);
    connect(ujIdo_, &QTimer::timeout, this, &TervDay::ujIdoTimer);
    buildControls();
}

TervDay::~TervDay() = default;

void TervDay::buildControls() {
    auto button = [this](const char* name, int number, const char* text) {
        auto* b = new QPushButton(session_.text(number, text), this);
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
        return b;
    };
    auto label = [this](int number, const char* text, QWidget* buddy) {
        auto* l = new QLabel(session_.text(number, text), this);
        l->setBuddy(buddy);
        return l;
    };

    ePaci_ = readOnlyField("ePaci", this);
    eVizsNev_ = readOnlyField("eVizsNev", this);
    eStartIdo_ = readOnlyField("eStartIdo", this);
    btnModosit_ = button("btnModosit", 396, "Modify start");
    auto* heading = new QGridLayout;
    heading->addWidget(new QLabel(session_.text(12, "Patient"), this), 0, 0);
    heading->addWidget(ePaci_, 0, 1);
    heading->addWidget(eVizsNev_, 0, 2, 1, 2);
    heading->addWidget(label(205, "Start of examination", btnModosit_), 1, 0);
    heading->addWidget(eStartIdo_, 1, 1);
    heading->addWidget(btnModosit_, 1, 2);
    heading->setColumnStretch(1, 1);

    auto* presets = new QGroupBox(session_.text(405, "Protocol pre-sets of the physician"), this);
    lbPeriod_ = new QTreeWidget(presets);
    lbPeriod_->setObjectName(QStringLiteral("lbPeriod"));
    lbPeriod_->setRootIsDecorated(false);
    lbPeriod_->setUniformRowHeights(true);
    lbPeriod_->setAllColumnsShowFocus(true);
    lbPeriod_->setHeaderLabels({session_.text(233, "Pre-sets"), session_.text(261, "Remark")});
    lbPeriod_->header()->resizeSection(0, 150);
    lbPeriod_->setMinimumHeight(110);
    connect(lbPeriod_, &QTreeWidget::itemSelectionChanged, this, &TervDay::applyPreset);
    connect(lbPeriod_, &QTreeWidget::itemDoubleClicked, this, &TervDay::editSelectedPreset);
    btnUj_ = button("btnUj", 406, "New pre-set");
    btnEdit_ = button("btnEdit", 408, "Edit pre-set");
    btnTorol_ = button("btnTorol", 407, "Delete pre-set");
    connect(btnUj_, &QPushButton::clicked, this, &TervDay::btnUjClick);
    connect(btnEdit_, &QPushButton::clicked, this, &TervDay::editSelectedPreset);
    connect(btnTorol_, &QPushButton::clicked, this, &TervDay::btnTorolClick);
    auto* presetButtons = new QVBoxLayout;
    presetButtons->addWidget(btnUj_);
    presetButtons->addWidget(btnEdit_);
    presetButtons->addWidget(btnTorol_);
    presetButtons->addStretch(1);
    auto* presetLayout = new QHBoxLayout(presets);
    presetLayout->addWidget(lbPeriod_, 1);
    presetLayout->addLayout(presetButtons);

    auto* times = new QGroupBox(session_.text(402, "Period times"), this);
    eAktKez_ = readOnlyField("eAktKez", times);
    ePaszKez_ = readOnlyField("ePaszKez", times);
    eSpecKez_ = readOnlyField("eSpecKez", times);
    eSpecVeg_ = readOnlyField("eSpecVeg", times);
    btnAwake_ = chooserButton("btnAwake", times);
    btnSleep_ = chooserButton("btnSleep", times);
    btnSpec1_ = chooserButton("btnSpec1", times);
    btnSpec2_ = chooserButton("btnSpec2", times);
    chbSpec_ = new QCheckBox(session_.text(251, "Use special period"), times);
    chbSpec_->setObjectName(QStringLiteral("chbSpec"));
    connect(chbSpec_, &QCheckBox::clicked, this, &TervDay::chbSpecClick);
    connect(btnAwake_, &QPushButton::clicked, this,
            [this] { chooseTime(eAktKez_, 252, "Awake", false); });
    connect(btnSleep_, &QPushButton::clicked, this,
            [this] { chooseTime(ePaszKez_, 253, "Asleep", false); });
    connect(btnSpec1_, &QPushButton::clicked, this,
            [this] { chooseTime(eSpecKez_, 254, "Special period", false); });
    connect(btnSpec2_, &QPushButton::clicked, this,
            [this] { chooseTime(eSpecVeg_, 254, "Special period", true); });
    auto* timeGrid = new QGridLayout(times);
    const struct {
        int number;
        const char* text;
        QLineEdit* field;
        QPushButton* chooser;
        int row;
    } timeRows[] = {{255, "Awake period start", eAktKez_, btnAwake_, 0},
                    {256, "Asleep period start", ePaszKez_, btnSleep_, 1},
                    {257, "Special period start", eSpecKez_, btnSpec1_, 3},
                    {258, "Special period end", eSpecVeg_, btnSpec2_, 4}};
    for (const auto& row : timeRows) {
        timeGrid->addWidget(label(row.number, row.text, row.chooser), row.row, 0);
        row.field->setMaximumWidth(80);
        timeGrid->addWidget(row.field, row.row, 1);
        timeGrid->addWidget(row.chooser, row.row, 2);
    }
    timeGrid->addWidget(chbSpec_, 2, 0, 1, 3);
    timeGrid->setColumnStretch(0, 1);

    auto* intervals = new QGroupBox(session_.text(403, "Intervals"), this);
    cbAkt_ = new ProtocolNumberBox(ProtocolNumberBox::Kind::Interval, intervals);
    cbPasz_ = new ProtocolNumberBox(ProtocolNumberBox::Kind::Interval, intervals);
    cbSpec_ = new ProtocolNumberBox(ProtocolNumberBox::Kind::Interval, intervals);
    cbVisIdo_ = new ProtocolNumberBox(ProtocolNumberBox::Kind::Length, intervals);
    auto* intervalGrid = new QGridLayout(intervals);
    const struct {
        ProtocolNumberBox* box;
        const char* name;
        int number;
        const char* text;
    } intervalRows[] = {{cbAkt_, "cbAkt", 399, "Awake (min)"},
                        {cbPasz_, "cbPasz", 400, "Asleep (min)"},
                        {cbSpec_, "cbSpec", 401, "Special (min)"},
                        {cbVisIdo_, "cbVisIdo", 397, "Examination length"}};
    int row = 0;
    for (const auto& r : intervalRows) {
        r.box->setObjectName(QLatin1String(r.name));
        intervalGrid->addWidget(label(r.number, r.text, r.box), row, 0);
        intervalGrid->addWidget(r.box, row++, 1);
    }
    intervalGrid->setRowStretch(row, 1);
    intervalGrid->setColumnStretch(0, 1);

    btnLekuld_ = button("btnLekuld", 404, "Send protocol");
    btnLekuld_->setDefault(true);
    btnMegse_ = button("btnMegse", 14, "Cancel");
    connect(btnModosit_, &QPushButton::clicked, this, &TervDay::btnModositClick);
    connect(btnLekuld_, &QPushButton::clicked, this, &TervDay::btnLekuldClick);
    connect(btnMegse_, &QPushButton::clicked, this, &QDialog::reject);

    auto* periods = new QHBoxLayout;
    periods->addWidget(times, 3);
    periods->addWidget(intervals, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnLekuld_);
    buttons->addWidget(btnMegse_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(heading);
    layout->addWidget(presets, 1);
    layout->addLayout(periods);
    layout->addLayout(buttons);

    // Tab goes top to bottom, left to right, as the window reads.
    QWidget* order[] = {btnModosit_, lbPeriod_, btnUj_,     btnEdit_,  btnTorol_, btnAwake_,
                        btnSleep_,   chbSpec_,  btnSpec1_,  btnSpec2_, cbAkt_,    cbPasz_,
                        cbSpec_,     cbVisIdo_, btnLekuld_, btnMegse_};
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
    assignMnemonics(this);
    setMinimumWidth(620);
}

bool TervDay::begin() {
    const CurrentSelection selection = data_.selection();
    const std::optional<PersonName> patient = data_.patientName(selection.betegAz);
    if (selection.betegAz == -1 || !patient || selection.vizsOrvAz == -1 ||
        !data_.physicianName(selection.vizsOrvAz))
        return false;
    vizsOrvAz_ = selection.vizsOrvAz;
    betegAz_ = selection.betegAz;
    ePaci_->setText(patient->familyName + QLatin1Char(' ') + patient->firstName);

    start_ = earliestStart(now_());
    showStart();
    const PeriodTimes times = periodTimesOf(data_, betegAz_);
    numbering_ = numberNextExamination(data_, vizsOrvAz_, betegAz_, times.lastNumber);
    showNumber();
    eAktKez_->setText(formatDayTime(times.awakeStart));
    ePaszKez_->setText(formatDayTime(times.asleepStart));
    lastSpecialStart_ = formatDayTime(times.specialStart);
    lastSpecialEnd_ = formatDayTime(times.specialEnd);
    lastSpecialInterval_.clear();
    eSpecKez_->setText(lastSpecialStart_);
    eSpecVeg_->setText(lastSpecialEnd_);

    presets_ = ensurePresets(data_, vizsOrvAz_);
    fillPresets(presets_.empty() ? 0 : presets_.front().perAz);
    ujIdo_->start();
    lbPeriod_->setFocus();
    return true;
}

int TervDay::showModal() {
    if (!begin()) {
        const bool noPatient = data_.selection().betegAz == -1;
        dialogs().inform(noPatient ? session_.text(169, "No patient is selected.")
                                   : session_.text(170, "No physician is selected."));
        return Rejected;
    }
    return exec();
}

void TervDay::done(int result) {
    ujIdo_->stop();
    QDialog::done(result);
}

void TervDay::ujIdoTimer() {
    start_ = keptAhead(start_, now_());
    showStart();
}

void TervDay::showNumber() {
    eVizsNev_->setText(session_.text(228, "Examination #") + QString::number(numbering_.number));
}

void TervDay::showStart() {
    eStartIdo_->setText(start_.toString(session_.text(237, "dd/MM/yyyy HH:mm")));
}

void TervDay::fillPresets(int selectPerAz) {
    presets_ = presetsOf(data_, vizsOrvAz_);
    const QSignalBlocker quiet(lbPeriod_);
    lbPeriod_->clear();
    QTreeWidgetItem* selected = nullptr;
    for (const Preset& preset : presets_) {
        auto* item = new QTreeWidgetItem(lbPeriod_, {preset.name, preset.remark});
        item->setData(0, Qt::UserRole, preset.perAz);
        if (preset.perAz == selectPerAz)
            selected = item;
    }
    if (selected)
        lbPeriod_->setCurrentItem(selected);
    applyPreset();
}

const Preset* TervDay::selectedPreset() const {
    const QList<QTreeWidgetItem*> items = lbPeriod_->selectedItems();
    if (items.isEmpty())
        return nullptr;
    const int perAz = items.front()->data(0, Qt::UserRole).toInt();
    for (const Preset& preset : presets_)
        if (preset.perAz == perAz)
            return &preset;
    return nullptr;
}

void TervDay::applyPreset() {
    const Preset* preset = selectedPreset();
    if (!preset) {
        for (ProtocolNumberBox* box : {cbAkt_, cbPasz_, cbSpec_, cbVisIdo_})
            box->setValue(QString());
        return;
    }
    cbAkt_->setValue(preset->awakeInterval);
    cbPasz_->setValue(preset->asleepInterval);
    cbVisIdo_->setValue(preset->hours);
    if (preset->hasSpecialPeriod())
        lastSpecialInterval_ = QString::number(preset->specialInterval);
    chbSpec_->setChecked(preset->hasSpecialPeriod());
    setSpecialFields(preset->hasSpecialPeriod());
}

void TervDay::setSpecialFields(bool on) {
    if (on) {
        eSpecKez_->setText(lastSpecialStart_);
        eSpecVeg_->setText(lastSpecialEnd_);
        cbSpec_->setValue(lastSpecialInterval_);
    } else {
        // What was entered comes back when the special period is switched on again.
        if (!eSpecKez_->text().isEmpty())
            lastSpecialStart_ = eSpecKez_->text();
        if (!eSpecVeg_->text().isEmpty())
            lastSpecialEnd_ = eSpecVeg_->text();
        if (!cbSpec_->value().isEmpty())
            lastSpecialInterval_ = cbSpec_->value();
        eSpecKez_->clear();
        eSpecVeg_->clear();
        cbSpec_->setValue(QString());
    }
    for (QWidget* control :
         std::initializer_list<QWidget*>{eSpecKez_, eSpecVeg_, btnSpec1_, btnSpec2_, cbSpec_})
        control->setEnabled(on);
}

void TervDay::chbSpecClick(bool checked) {
    setSpecialFields(checked);
}

void TervDay::chooseTime(QLineEdit* field, int captionNumber, const char* caption, bool end) {
    const QString fieldLabel = end ? session_.text(249, "End") : session_.text(250, "Start");
    if (const auto chosen =
            dayIdok_->choose(session_.text(captionNumber, caption), fieldLabel, timeIn(field))) {
        field->setText(formatDayTime(*chosen));
        if (field == eSpecKez_)
            lastSpecialStart_ = field->text();
        else if (field == eSpecVeg_)
            lastSpecialEnd_ = field->text();
    }
}

void TervDay::btnModositClick() {
    ujIdo_->stop();
    if (const auto chosen = startIdoB_->choose(start_))
        start_ = *chosen;
    showStart();
    ujIdo_->start();
}

void TervDay::btnUjClick() {
    Preset preset;
    preset.orvAz = vizsOrvAz_;
    preset.awakeInterval = cbAkt_->value().toInt();
    preset.asleepInterval = cbPasz_->value().toInt();
    preset.specialInterval = cbSpec_->value().toInt();
    preset.hours = cbVisIdo_->value().toInt();
    if (tervDayUj_->edit(preset))
        fillPresets(preset.perAz);
}

void TervDay::editSelectedPreset() {
    const Preset* selected = selectedPreset();
    if (!selected) {
        dialogs().inform(session_.text(248, "Please select a pre-set first."));
        return;
    }
    Preset preset = *selected;
    if (tervDayUj_->edit(preset))
        fillPresets(preset.perAz);
}

void TervDay::btnTorolClick() {
    const Preset* selected = selectedPreset();
    if (!selected) {
        dialogs().inform(session_.text(248, "Please select a pre-set first."));
        return;
    }
    if (!dialogs().askYesNo(session_.text(1301, "Do you want to delete the selected pre-set?")))
        return;
    removePreset(data_, selected->perAz);
    fillPresets(0);
}

ProtocolEntry TervDay::entry() const {
    ProtocolEntry entry;
    entry.start = start_;
    entry.awakeStart = eAktKez_->text();
    entry.asleepStart = ePaszKez_->text();
    entry.specialStart = eSpecKez_->text();
    entry.specialEnd = eSpecVeg_->text();
    entry.awakeInterval = cbAkt_->value();
    entry.asleepInterval = cbPasz_->value();
    entry.specialInterval = cbSpec_->value();
    entry.hours = cbVisIdo_->value();
    entry.specialTicked = chbSpec_->isChecked();
    return entry;
}

QWidget* TervDay::fieldOf(ProtocolField field) const {
    switch (field) {
    case ProtocolField::AwakeStart:
        return btnAwake_;
    case ProtocolField::AsleepStart:
        return btnSleep_;
    case ProtocolField::AwakeInterval:
        return cbAkt_;
    case ProtocolField::AsleepInterval:
        return cbPasz_;
    case ProtocolField::Length:
        return cbVisIdo_;
    case ProtocolField::SpecialStart:
        return btnSpec1_;
    case ProtocolField::SpecialEnd:
        return btnSpec2_;
    case ProtocolField::SpecialInterval:
        return cbSpec_;
    case ProtocolField::None:
        break;
    }
    return btnLekuld_;
}

void TervDay::btnLekuldClick() {
    const ProtocolCheck check = checkProtocol(entry());
    if (!check.plan) {
        dialogs().warn(session_.text(
            247, "Please fill in the awake and asleep start times, the intervals and the length "
                 "of the examination."));
        fieldOf(check.missing)->setFocus();
        return;
    }
    const Preset* preset = selectedPreset();
    if (!preset) {
        dialogs().warn(session_.text(248, "Please select a pre-set first."));
        lbPeriod_->setFocus();
        return;
    }

    ujIdo_->stop();
    const ProtocolSend send{vizsOrvAz_, betegAz_, *preset, *check.plan,
                            MonitorTarget::configured()};
    std::variant<SentProtocol, SendRefusal> sent;
    try {
        sent = sendProtocol(
            data_, locks_, send,
            [this](const TransferRequest& request) {
                return TVS_IOForm::run(session_, request, this, ports_);
            },
            now_);
    } catch (const std::exception& error) {
        // Nothing half-written: each step is one transaction, and a reservation left behind
        // goes at the next Send.
        dialogs().error(QString::fromUtf8(error.what()));
        ujIdo_->start();
        return;
    }
    if (const auto* refusal = std::get_if<SendRefusal>(&sent)) {
        if (*refusal == SendRefusal::UnknownPatient)
            dialogs().inform(session_.text(169, "No patient is selected."));
        else if (*refusal == SendRefusal::UnknownPhysician)
            dialogs().inform(session_.text(170, "No physician is selected."));
        else
            dialogs().warn(session_.text(1300, "Another workstation is programming a monitor "
                                               "for this patient right now."));
        ujIdo_->start();
        return;
    }
    const SentProtocol& programmed = std::get<SentProtocol>(sent);
    if (!programmed.succeeded()) {
        dialogs().error(session_.text(234, "The data transfer with the monitor failed."));
        // A failure may have closed the previous examination, which moves the number on.
        numbering_ = numberNextExamination(data_, vizsOrvAz_, betegAz_,
                                           periodTimesOf(data_, betegAz_).lastNumber);
        showNumber();
        ujIdoTimer();
        ujIdo_->start();
        return;
    }
    accept();
    if (programmed_)
        programmed_({programmed.vizsAz, programmed.vizsNev});
}

} // namespace diurna
