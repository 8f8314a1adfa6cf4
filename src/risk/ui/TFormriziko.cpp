/*
 * The cardiovascular risk factor dialog of one patient: family history, diseases with kinds and
 * free text, diabetes, habits, target organs, the laboratory panel and a live ten-year risk line.
 * profile_ is a working copy of the patient's risk factor row; every control writes into it when
 * the user changes it and the risk is recomputed, while storedProfile_ is the copy last posted,
 * used to detect unsaved changes. showing_ is raised while code sets controls so their handlers do
 * not write back. begin() must run before the dialog is shown; OK and Print store the laboratory
 * entry first and then the profile.
 */
#include "risk/ui/TFormriziko.h"

#include "database/DataModule.h"
#include "database/DatabaseError.h"
#include "frame/Session.h"
#include "frame/WallClock.h"
#include "frame/ui/Dialogs.h"
#include "frame/ui/Mnemonics.h"
#include "risk/CvRiskEvaluation.h"
#include "risk/RiskFactorRecords.h"
#include "risk/RiskProfileRules.h"
#include "risk/TcvrepForm.h"
#include "risk/ui/LaboratoryPanel.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace diurna {
namespace {

// Unchecks every button of an exclusive group (a value that none of them stands for).
void uncheckAll(QButtonGroup* group) {
    // An exclusive group keeps one button checked, so exclusivity is dropped while clearing and
    // restored afterwards.
    group->setExclusive(false);
    for (QAbstractButton* button : group->buttons())
        button->setChecked(false);
    group->setExclusive(true);
}

// A value without a button, such as 5 for smoking with buttons 0 to 2, shows no choice at all
// rather than a stale one.
void showChoice(QButtonGroup* group, int value) {
    if (QAbstractButton* button = group->button(value))
        button->setChecked(true);
    else
        uncheckAll(group);
}

} // namespace

TFormriziko::TFormriziko(Session& session, TDMVesp& dataModule, QWidget* parent)
    : QDialog(parent), session_(session), data_(dataModule),
      today_([] { return wallClockNow().date(); }) {
    setObjectName(QStringLiteral("TFormriziko"));
    setWindowTitle(session.text(92, "Cardiovascular risk factors"));

    // Made in the order of the page, which is the order Tab follows.
    QGroupBox* family = buildFamilyHistory();
    QGroupBox* profile = buildPatientProfile();
    QGroupBox* organs = buildTargetOrgans();
    laboratory_ = new LaboratoryPanel(session, dataModule, this);
    // The risk depends on the newest laboratory result, so storing or deleting one recomputes it.
    connect(laboratory_, &LaboratoryPanel::resultsChanged, this, &TFormriziko::updateRisk);
    lblRisk_ = new QLabel(this);
    lblRisk_->setObjectName(QStringLiteral("lblRisk"));
    lblRisk_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    btnPrint_ = new QPushButton(session.text(10, "Print"), this);
    btnOK_ = new QPushButton(session.text(13, "OK"), this);
    btnCancel_ = new QPushButton(session.text(14, "Cancel"), this);
    btnPrint_->setObjectName(QStringLiteral("btnPrint"));
    btnOK_->setObjectName(QStringLiteral("btnOK"));
    btnCancel_->setObjectName(QStringLiteral("btnCancel"));
    btnOK_->setDefault(true);
    btnPrint_->setAutoDefault(false);
    btnCancel_->setAutoDefault(false);
    connect(btnPrint_, &QPushButton::clicked, this, &TFormriziko::btnPrintClick);
    connect(btnOK_, &QPushButton::clicked, this, &TFormriziko::btnOKClick);
    connect(btnCancel_, &QPushButton::clicked, this, &TFormriziko::reject);

    auto* left = new QVBoxLayout;
    left->addWidget(family);
    left->addWidget(profile, 1);
    auto* right = new QVBoxLayout;
    right->addWidget(organs);
    right->addWidget(laboratory_, 1);
    auto* columns = new QHBoxLayout;
    columns->addLayout(left, 3);
    columns->addLayout(right, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(lblRisk_, 1);
    buttons->addWidget(btnPrint_);
    buttons->addWidget(btnOK_);
    buttons->addWidget(btnCancel_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns, 1);
    layout->addLayout(buttons);
    // Mnemonics come after every control exists; setHooks({}) leaves Print disabled until real
    // hooks arrive.
    giveWindowMnemonics();
    setHooks({});
}

TFormriziko::~TFormriziko() = default;

void TFormriziko::giveWindowMnemonics() {
    // OK, Cancel and Print come first in this list, ahead of the laboratory controls and the
    // "Other" labels.
    QList<QWidget*> order{btnOK_, btnCancel_, btnPrint_};
    order << laboratory_->mnemonicControls();
    for (const DiseaseControls& disease : diseases_) {
        // The "Other" label is found through the property that buildDisease set on its field.
        if (auto* label = qobject_cast<QLabel*>(disease.other->property("label").value<QObject*>()))
            order << label;
    }
    giveMnemonics(order, mnemonicOrder_);
    // Only after giveMnemonics, whose letter on the New button it copies into both of its texts.
    laboratory_->keepNewButtonMnemonic();
}

QCheckBox* TFormriziko::flagBox(int number, const char* english, const char* column,
                                QWidget* parent) {
    // One check box bound to a yes/no column; flags_ lets showProfile set it from profile_.
    auto* box = new QCheckBox(session_.text(number, english), parent);
    const QString name = QLatin1String(column);
    box->setObjectName(QStringLiteral("ch") + name);
    connect(box, &QCheckBox::toggled, this, [this, name](bool on) {
        if (showing_)
            return;
        profile_.setFlag(name, on);
        profileEdited();
    });
    flags_.append({box, name});
    mnemonicOrder_ << box;
    return box;
}

QGroupBox* TFormriziko::choiceBox(int number, const char* english, const char* column,
                                  const QList<std::pair<int, int>>& choices, int columns,
                                  QWidget* parent) {
    // Radio buttons whose ids are the stored values, laid out row by row in `columns` columns:
    // with 3 columns, five choices fill (0,0), (0,1), (0,2), (1,0), (1,1).
    auto* box = new QGroupBox(session_.text(number, english), parent);
    const QString name = QLatin1String(column);
    box->setObjectName(QStringLiteral("gb") + name);
    auto* group = new QButtonGroup(box);
    auto* grid = new QGridLayout(box);
    mnemonicOrder_ << box;
    int at = 0;
    for (const auto& [value, message] : choices) {
        auto* radio = new QRadioButton(session_.text(message, QString()), box);
        radio->setObjectName(QStringLiteral("rb%1%2").arg(name).arg(value));
        group->addButton(radio, value);
        grid->addWidget(radio, at / columns, at % columns);
        ++at;
    }
    connect(group, &QButtonGroup::idToggled, this, [this, name](int id, bool on) {
        // idToggled also fires for the button being unchecked; only the newly checked one writes
        // its id.
        if (showing_ || !on)
            return;
        profile_.setInteger(name, id);
        profileEdited();
    });
    choices_.append({group, name});
    return box;
}

QGroupBox* TFormriziko::buildFamilyHistory() {
    auto* box = new QGroupBox(session_.text(93, "Family history"), this);
    box->setObjectName(QStringLiteral("gbFamily"));
    mnemonicOrder_ << box;
    auto* grid = new QGridLayout(box);
    firstField_ = flagBox(94, "Early cardiovascular disease (women < 65, men < 55 years)",
                          "Korai_cardiovasc_betegseg", box);
    grid->addWidget(firstField_, 0, 0, 1, 2);
    grid->addWidget(flagBox(95, "Hypertension", "Hypertinia", box), 1, 0);
    grid->addWidget(flagBox(96, "Diabetes", "Csaladi_diabetes", box), 1, 1);
    grid->setColumnStretch(1, 1);
    return box;
}

QGroupBox* TFormriziko::buildDisease(const DiseaseGroup& group, QWidget* parent) {
    // A checkable group whose check state is the disease's presence column, holding one check box
    // per kind and an "Other" text field.
    auto* box = new QGroupBox(session_.text(group.caption, group.englishCaption), parent);
    box->setObjectName(QStringLiteral("gb") + group.present());
    box->setCheckable(true);
    mnemonicOrder_ << box;
    DiseaseControls controls{&group, box, {}, nullptr};
    auto* grid = new QGridLayout(box);
    for (int i = 0; i < group.kindColumns.size(); ++i) {
        auto* kind =
            new QCheckBox(session_.text(group.kindCaptions[i], group.englishKindCaptions[i]), box);
        const QString column = group.kindColumns[i];
        kind->setObjectName(QStringLiteral("ch") + column);
        connect(kind, &QCheckBox::toggled, this, [this, column](bool on) {
            if (showing_)
                return;
            profile_.setFlag(column, on);
            profileEdited();
        });
        grid->addWidget(kind, i, 0, 1, 2);
        controls.kinds << kind;
        mnemonicOrder_ << kind;
    }
    auto* other = new QLineEdit(box);
    other->setObjectName(QStringLiteral("txt") + group.other());
    other->setMaxLength(kOtherDiseaseTextLength);
    auto* label = new QLabel(session_.text(148, "Other"), box);
    label->setBuddy(other);
    other->setProperty("label", QVariant::fromValue<QObject*>(label));
    const QString otherColumn = group.other();
    // textEdited fires only for the user's typing, not for setText in showProfile, so no showing_
    // check is needed.
    connect(other, &QLineEdit::textEdited, this, [this, otherColumn](const QString& text) {
        profile_.setText(otherColumn, text);
        profileEdited();
    });
    // The "Other" row goes below the last kind.
    const int row = static_cast<int>(group.kindColumns.size());
    grid->addWidget(label, row, 0);
    grid->addWidget(other, row, 1);
    grid->setColumnStretch(1, 1);
    controls.other = other;
    diseases_.append(controls);
    // The lambda keeps an index, not a reference, because later appends to diseases_ may move its
    // elements.
    const int index = static_cast<int>(diseases_.size()) - 1;
    connect(box, &QGroupBox::toggled, this,
            [this, index](bool present) { diseaseToggled(diseases_[index], present); });
    return box;
}

QGroupBox* TFormriziko::buildDiabetes(QWidget* parent) {
    gbDiabetes_ = new QGroupBox(session_.text(110, "Diabetes mellitus"), parent);
    gbDiabetes_->setObjectName(QStringLiteral("gbDiabetes_volt"));
    gbDiabetes_->setCheckable(true);
    mnemonicOrder_ << gbDiabetes_;
    diabetesType_ = new QButtonGroup(gbDiabetes_);
    auto* line = new QHBoxLayout(gbDiabetes_);
    // Ids 0 and 1 are the values written to the "Diabetes" column.
    const std::pair<int, int> types[] = {{0, 111}, {1, 112}};
    for (const auto& [value, message] : types) {
        auto* radio = new QRadioButton(session_.text(message, QString()), gbDiabetes_);
        radio->setObjectName(QStringLiteral("rbDiabetes%1").arg(value));
        diabetesType_->addButton(radio, value);
        line->addWidget(radio);
    }
    line->addStretch(1);
    connect(diabetesType_, &QButtonGroup::idToggled, this, [this](int id, bool on) {
        if (showing_ || !on)
            return;
        profile_.setInteger(u"Diabetes", id);
        profileEdited();
    });
    connect(gbDiabetes_, &QGroupBox::toggled, this, &TFormriziko::diabetesToggled);
    return gbDiabetes_;
}

QGroupBox* TFormriziko::buildPatientProfile() {
    auto* box = new QGroupBox(session_.text(47, "Patient history"), this);
    box->setObjectName(QStringLiteral("gbProfile"));
    mnemonicOrder_ << box;
    auto* diseases = new QVBoxLayout;
    for (const DiseaseGroup& group : diseaseGroups())
        diseases->addWidget(buildDisease(group, box));
    diseases->addStretch(1);
    auto* habits = new QVBoxLayout;
    habits->addWidget(buildDiabetes(box));
    habits->addWidget(flagBox(113, "Peripheral vascular disease", "Periferias_erbet", box));
    habits->addWidget(
        choiceBox(114, "Smoking", "Dohanyzas", {{0, 115}, {1, 116}, {2, 117}}, 1, box));
    habits->addWidget(
        choiceBox(118, "Alcohol", "Alkohol", {{0, 115}, {1, 119}, {2, 120}, {3, 121}}, 1, box));
    habits->addStretch(1);
    auto* columns = new QHBoxLayout(box);
    columns->addLayout(diseases, 1);
    columns->addLayout(habits, 1);
    return box;
}

QGroupBox* TFormriziko::buildTargetOrgans() {
    auto* box = new QGroupBox(session_.text(122, "Target organs"), this);
    box->setObjectName(QStringLiteral("gbTargetOrgans"));
    mnemonicOrder_ << box;
    auto* hypertrophy = new QGroupBox(session_.text(129, "Left-ventricular hypertrophy"), box);
    hypertrophy->setObjectName(QStringLiteral("gbHypertrophy"));
    mnemonicOrder_ << hypertrophy;
    auto* ways = new QHBoxLayout(hypertrophy);
    ways->addWidget(flagBox(131, "ECG", "BalkamrahypEKG", hypertrophy));
    ways->addWidget(flagBox(130, "Echo", "BalkamrahypECHO", hypertrophy));
    ways->addWidget(flagBox(132, "X-ray", "BalkamrahypRTG", hypertrophy));
    ways->addStretch(1);
    QGroupBox* retina = choiceBox(123, "Retinal changes", "Retina_elteres",
                                  {{0, 124}, {1, 125}, {2, 126}, {3, 127}, {4, 128}}, 3, box);
    auto* layout = new QVBoxLayout(box);
    layout->addWidget(hypertrophy);
    layout->addWidget(retina);
    layout->addWidget(flagBox(147, "Atherosclerotic plaque", "Athero_plaque", box));
    return box;
}

void TFormriziko::setToday(std::function<QDate()> today) {
    // Both clocks change together, so the laboratory date and the risk's age use the same day.
    today_ = today;
    laboratory_->setToday(std::move(today));
}

void TFormriziko::setHooks(RiskWindowHooks hooks) {
    hooks_ = std::move(hooks);
    // Print is usable only when a preview hook was given.
    btnPrint_->setEnabled(bool(hooks_.previewCvReport));
}

bool TFormriziko::begin() {
    const int betegAz = data_.selection().betegAz;
    // Fails without a selected patient or when the patient's row cannot be located.
    if (betegAz == -1 || !data_.locateKey(u"Beteg", betegAz))
        return false;
    betegAz_ = betegAz;
    profile_ = riskFactorRowOf(data_, betegAz_);
    // The two copies start equal, so a freshly opened window has no unsaved profile changes.
    storedProfile_ = profile_;
    showProfile();
    laboratory_->load(betegAz_);
    // Runs after both the profile and the laboratory results are loaded.
    updateRisk();
    firstField_->setFocus(Qt::OtherFocusReason);
    return true;
}

int TFormriziko::showModal() {
    if (!begin())
        return Rejected;
    return exec();
}

void TFormriziko::showProfile() {
    // Setting check states fires toggled; with showing_ raised those handlers neither write into
    // profile_ nor recompute the risk.
    showing_ = true;
    for (const FlagControl& flag : flags_)
        flag.button->setChecked(profile_.flag(flag.column));
    for (const ChoiceControl& choice : choices_)
        showChoice(choice.group, profile_.integer(choice.column));
    for (const DiseaseControls& disease : diseases_) {
        disease.box->setChecked(profile_.flag(disease.group->present()));
        for (int i = 0; i < disease.kinds.size(); ++i)
            disease.kinds[i]->setChecked(profile_.flag(disease.group->kindColumns[i]));
        disease.other->setText(profile_.text(disease.group->other()));
        // A long text then shows its beginning.
        disease.other->setCursorPosition(0);
    }
    gbDiabetes_->setChecked(profile_.flag(u"Diabetes_volt"));
    showChoice(diabetesType_, profile_.integer(u"Diabetes"));
    showing_ = false;
}

void TFormriziko::diseaseToggled(const DiseaseControls& disease, bool present) {
    if (showing_)
        return;
    setDiseasePresent(profile_, *disease.group, present);
    // Absent: its kinds and text are cleared on screen with showing_ raised, so their handlers do
    // not also write into profile_.
    if (!present) {
        showing_ = true;
        for (QCheckBox* kind : disease.kinds)
            kind->setChecked(false);
        disease.other->clear();
        showing_ = false;
    }
    profileEdited();
}

void TFormriziko::diabetesToggled(bool present) {
    if (showing_)
        return;
    setDiabetesPresent(profile_, present);
    showing_ = true;
    // The type is redrawn from profile_ as setDiabetesPresent left it, without its handler writing
    // it back.
    showChoice(diabetesType_, profile_.integer(u"Diabetes"));
    showing_ = false;
    profileEdited();
}

void TFormriziko::profileEdited() {
    updateRisk();
}

void TFormriziko::updateRisk() {
    // Before begin() there is no patient to estimate for.
    if (betegAz_ == -1)
        return;
    // Birth date from the stored date, not from header text, with no date pattern needed.
    const CvReportHeader stored{{}, {}, CvReportHeader::StoredBirthDate, {}};
    const std::optional<QDate> birth = cvReportBirthDate(data_, betegAz_, stored, QString());
    // Built from profile_, not the stored row, so the line follows edits before they are stored.
    lblRisk_->setText(cvRiskLine(
        session_, estimateCvRisk(gatherCvRiskInputs(data_, betegAz_, birth, profile_, today_()))));
}

bool TFormriziko::hasUnsavedChanges() const {
    if (laboratory_->holdsUnsavedEntry())
        return true;
    // Every column of the table is compared by its kind: yes/no as flags, text and memo as text,
    // the rest as integers.
    for (const ColumnDef& column : profile_.table()->columns) {
        const QString name = column.qName();
        switch (column.type) {
        case ColumnType::YesNo:
            if (profile_.flag(name) != storedProfile_.flag(name))
                return true;
            break;
        case ColumnType::Text:
        case ColumnType::Memo:
            if (profile_.text(name) != storedProfile_.text(name))
                return true;
            break;
        default:
            if (profile_.integer(name) != storedProfile_.integer(name))
                return true;
            break;
        }
    }
    return false;
}

bool TFormriziko::storeProfile() {
    try {
        data_.post(profile_);
    } catch (const DatabaseError& error) {
        // storedProfile_ stays as it was, so closing afterwards still warns about unsaved changes.
        dialogs().error(error.message());
        return false;
    }
    storedProfile_ = profile_;
    return true;
}

void TFormriziko::btnOKClick() {
    // Either store failing keeps the dialog open with everything as typed.
    if (!laboratory_->leaveEntry() || !storeProfile())
        return;
    closedWithOk_ = true;
    // Open previews show the patient as it was before these changes.
    if (hooks_.closeReportPreviews)
        hooks_.closeReportPreviews();
    accept();
}

void TFormriziko::btnPrintClick() {
    if (!hooks_.defaultPrinterExists || !hooks_.defaultPrinterExists()) {
        dialogs().warn(session_.text(70, "No default printer is installed."));
        return;
    }
    // The page reads what is stored: what the window shows is stored first.
    if (!laboratory_->leaveEntry() || !storeProfile())
        return;
    // The header of the current selection, in the program's date format from message 73.
    hooks_.previewCvReport(cvReportHeaderOfSelection(data_, session_.text(73, "dd/MM/yyyy")));
}

void TFormriziko::reject() {
    // The question is skipped only when an earlier OK closed this dialog and nothing has changed
    // since.
    if (!closedWithOk_ || hasUnsavedChanges()) {
        const int answer = dialogs().message(
            {session_.text(288, "The changes have not been saved. Do you want to continue "
                                "editing?")},
            MessageKind::Question, DialogButton::Yes | DialogButton::No | DialogButton::Cancel);
        // Only "No" (do not continue editing) closes; Yes and Cancel keep the dialog open.
        if (answer != DialogResult::No)
            return;
    }
    // The unstored laboratory entry is dropped, so the next opening starts out browsing.
    laboratory_->discardEntry();
    QDialog::reject();
}

} // namespace diurna
