/*
 * Builds and drives the patient details dialog: a header with the name, ID number and birth date,
 * a personal page with address and body measures, a history page of free texts, and the office
 * readings and medication panels. begin() loads the patient row, which is a fresh row for a new
 * patient or the located current one otherwise. showPatient() copies the row into the widgets
 * through fields_ plus a few hand-handled fields, and collect() copies them back. The panels and
 * hook buttons reach the patient through storedPatient(), so a new patient has a key before
 * anything is stored for it. OK checks, stores and accepts; reject() asks first, then undoes a new
 * patient and restores the earlier selection.
 */
#include "database/ui/TbetegadatForm.h"

#include "database/DataModule.h"
#include "database/DayCount.h"
#include "database/RowChangedElsewhere.h"
#include "database/input/BodyMassIndex.h"
#include "database/input/InputRefused.h"
#include "database/input/PatientInputRules.h"
#include "database/records/PatientRecords.h"
#include "database/ui/DateStampedEdit.h"
#include "database/ui/DesignText.h"
#include "database/ui/InputRefusal.h"
#include "database/ui/MedicationPanel.h"
#include "database/ui/NameKeyValidator.h"
#include "database/ui/OfficeReadingsPanel.h"
#include "database/ui/RowChangedNotice.h"
#include "frame/Session.h"
#include "frame/ui/Dialogs.h"
#include "frame/ui/Mnemonics.h"
#include "frame/ui/PrinterCheck.h"
#include "frame/ui/TabOrder.h"

#include <QButtonGroup>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QVBoxLayout>

namespace diurna {
namespace {

// Height, weight and arm circumference take at most three digits; measureEdit uses this both as
// the maximum length and in the validator pattern.
constexpr int kMeasureDigits = 3;

// One caption-bound field: the Beteg column it binds, the session text number for its caption, and
// the design text passed to windowCaption with that number.
struct FieldLook {
    const char* column;
    int number;
    const char* design;
};

// The pattern \d{0,3} also accepts an empty text, so a measure can be left blank. Anything but
// digits is refused while typing.
QLineEdit* measureEdit(const char* name, QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setMaxLength(kMeasureDigits);
    edit->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("\\d{0,%1}").arg(kMeasureDigits)), edit));
    edit->setMaximumWidth(70);
    edit->setAlignment(Qt::AlignRight);
    return edit;
}

} // namespace

// The panels get storedPatient as a callback rather than a key, because a new patient has no key
// until one of them needs to store something for it.
TbetegadatForm::TbetegadatForm(Session& session, TDMVesp& dataModule, QWidget* parent)
    : QDialog(parent), session_(session), data_(dataModule),
      birthLayout_(BirthDateLayout::fromShortFormat(session.text(73, "dd/MM/yyyy"))),
      pages_(new QTabWidget(this)),
      readings_(new OfficeReadingsPanel(
          session, dataModule, [this] { return storedPatient(); }, this)),
      medication_(new MedicationPanel(
          session, dataModule, [this] { return storedPatient(); }, this)),
      btnRisk_(new QPushButton(windowCaption(session, 463, "Risk calculation____"), this)),
      btnCVReport_(new QPushButton(windowCaption(session, 464, "CV report___________"), this)),
      btnPatientReport_(
          new QPushButton(windowCaption(session, 465, "Print patient report______"), this)),
      btnExaminations_(new QPushButton(session.text(1065, "Examinations side by side"), this)),
      btnOK_(new QPushButton(session.text(13, "OK"), this)),
      btnCancel_(new QPushButton(session.text(14, "Cancel"), this)) {
    setObjectName(QStringLiteral("TbetegadatForm"));
    setWindowTitle(session.text(49, "Patient details"));

    pages_->setObjectName(QStringLiteral("pages"));
    pages_->addTab(buildPersonalPage(), windowCaption(session, 72, "Patient data________"));
    pages_->addTab(buildHistoryPage(), windowCaption(session, 471, "Referral and history____"));
    pages_->addTab(readings_, windowCaption(session, 46, "Office readings_____"));
    pages_->addTab(medication_, windowCaption(session, 50, "Medication__________"));
    // While a reading is being entered in the panel, the hook buttons and medication commands are
    // switched off (see enteringReadingChanged).
    connect(readings_, &OfficeReadingsPanel::enteringChanged, this,
            &TbetegadatForm::enteringReadingChanged);

    const struct {
        QPushButton* button;
        const char* name;
    } names[] = {{btnRisk_, "btnRisk"},
                 {btnCVReport_, "btnCVReport"},
                 {btnPatientReport_, "btnPatientReport"},
                 {btnExaminations_, "btnExaminations"},
                 {btnOK_, "btnOK"},
                 {btnCancel_, "btnCancel"}};
    // With autoDefault off on every button, a focused button never becomes the default. Enter
    // therefore always reaches OK.
    for (const auto& n : names) {
        n.button->setObjectName(QLatin1String(n.name));
        n.button->setAutoDefault(false);
    }
    // Enter in a field takes OK, which checks the input as a click would.
    btnOK_->setDefault(true);
    // Each hook button goes through runHook, which first stores a new patient and makes it
    // current.
    connect(btnRisk_, &QPushButton::clicked, this, [this] { runHook(hooks_.riskFactors); });
    connect(btnCVReport_, &QPushButton::clicked, this, [this] { runHook(hooks_.cvReport); });
    connect(btnPatientReport_, &QPushButton::clicked, this, &TbetegadatForm::btnPatientReportClick);
    // The key is read inside the wrapping lambda, so it is taken after runHook has stored a new
    // patient. The null check is needed because a wrapper around an empty hook would itself be
    // non-empty, and runHook would call it.
    connect(btnExaminations_, &QPushButton::clicked, this, [this] {
        if (hooks_.examinations)
            runHook([this] { hooks_.examinations(patient_.key()); });
    });
    connect(btnOK_, &QPushButton::clicked, this, &TbetegadatForm::btnOKClick);
    connect(btnCancel_, &QPushButton::clicked, this, &TbetegadatForm::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnRisk_);
    buttons->addWidget(btnCVReport_);
    buttons->addWidget(btnPatientReport_);
    buttons->addWidget(btnExaminations_);
    buttons->addStretch(1);
    buttons->addWidget(btnOK_);
    buttons->addWidget(btnCancel_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(buildHeader());
    layout->addWidget(pages_, 1);
    layout->addLayout(buttons);
    // Empty hooks leave all four hook buttons disabled until the caller supplies real ones.
    setHooks({});
    resize(820, 560);

    // The header is built after the pages; Tab follows the screen: header, pages, buttons.
    QList<QWidget*> order = headerFields_;
    order << pages_;
    // Each page adds its own tab stops right after the tab bar, in page order.
    for (int i = 0; i < pages_->count(); ++i)
        order << tabStopsOf(pages_->widget(i));
    order << btnRisk_ << btnCVReport_ << btnPatientReport_ << btnExaminations_ << btnOK_
          << btnCancel_;
    chainTabOrder(order);
    // Runs after every caption and button text exists, so the mnemonics are chosen over the
    // complete set.
    assignMnemonics(this);
}

TbetegadatForm::~TbetegadatForm() = default;

// The three name and ID edits are bound to Beteg through fields_. The birth date edit is not
// bound; showBirthDate and btnOKClick convert it to and from the stored day count.
QWidget* TbetegadatForm::buildHeader() {
    auto* box = new QGroupBox(this);
    auto* grid = new QGridLayout(box);
    // A single validator, owned by the form, serves all three edits.
    auto* validator = new NameKeyValidator(this);
    const FieldLook looks[] = {{"VezetekNev", 27, "Family name_____"},
                               {"KeresztNev", 28, "First name______"},
                               {"Tajszam", 29, "ID number_______"}};
    int column = 0;
    for (const FieldLook& look : looks) {
        auto* edit = new QLineEdit(box);
        const QString name = QLatin1String(look.column);
        edit->setObjectName(QStringLiteral("txt") + name);
        edit->setValidator(validator);
        fields_.add(name, edit, "Beteg");
        auto* label = new QLabel(windowCaption(session_, look.number, look.design), box);
        label->setBuddy(edit);
        grid->addWidget(label, 0, column);
        grid->addWidget(edit, 1, column);
        headerFields_ << edit;
        // Kept for the initial focus in begin() and for the required-input check in btnOKClick.
        if (name == QLatin1String("VezetekNev"))
            txtVezetekNev_ = edit;
        ++column;
    }
    txtSzuldat_ = new QLineEdit(box);
    txtSzuldat_->setObjectName(QStringLiteral("txtSzuldat"));
    txtSzuldat_->setInputMask(birthLayout_.inputMask());
    auto* birthLabel = new QLabel(windowCaption(session_, 30, "Date of birth___"), box);
    birthLabel->setBuddy(txtSzuldat_);
    grid->addWidget(birthLabel, 0, column);
    grid->addWidget(txtSzuldat_, 1, column);
    headerFields_ << txtSzuldat_;
    // Family name gets 3 shares of the width; first name, ID number and birth date get 2 each.
    grid->setColumnStretch(0, 3);
    grid->setColumnStretch(1, 2);
    grid->setColumnStretch(2, 2);
    grid->setColumnStretch(3, 2);
    return box;
}

QWidget* TbetegadatForm::buildPersonalPage() {
    auto* page = new QWidget(this);
    auto* address = new QFormLayout;
    address->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);

    auto* sex = new QWidget(page);
    auto* sexLine = new QHBoxLayout(sex);
    sexLine->setContentsMargins(0, 0, 0, 0);
    rbMale_ = new QRadioButton(session_.text(43, "Male"), sex);
    rbFemale_ = new QRadioButton(session_.text(44, "Female"), sex);
    rbMale_->setObjectName(QStringLiteral("rbMale"));
    rbFemale_->setObjectName(QStringLiteral("rbFemale"));
    // The group is parented to the row widget and makes the two radio buttons exclusive.
    auto* rgNeme = new QButtonGroup(sex);
    rgNeme->addButton(rbMale_);
    rgNeme->addButton(rbFemale_);
    sexLine->addWidget(rbMale_);
    sexLine->addWidget(rbFemale_);
    sexLine->addStretch(1);
    address->addRow(windowCaption(session_, 42, "Sex_____________"), sex);

    const FieldLook looks[] = {
        {"IranySzam", 33, "Postal code_____"}, {"Varos", 31, "City____________"},
        {"Megye", 32, "Region__________"},     {"Lakcim", 36, "Address_________"},
        {"Telefon", 34, "Telephone_______"},   {"Fax", 35, "Fax_____________"},
        {"Mobil", 37, "Mobile__________"},     {"Email", 38, "E-mail__________"},
    };
    for (const FieldLook& look : looks) {
        auto* edit = new QLineEdit(page);
        const QString name = QLatin1String(look.column);
        edit->setObjectName(QStringLiteral("txt") + name);
        // Bound to Beteg, so fields_.show and fields_.store move these between the row and the
        // edit.
        fields_.add(name, edit, "Beteg");
        address->addRow(windowCaption(session_, look.number, look.design), edit);
    }

    auto* body = new QGroupBox(page);
    auto* measures = new QFormLayout(body);
    txtMagassag_ = measureEdit("txtMagassag", body);
    txtSuly_ = measureEdit("txtSuly", body);
    txtFelkarkorfogat_ = measureEdit("txtFelkarkorfogat", body);
    // Height and weight are bound to the row. The arm circumference is not: showPatient and
    // collect handle it by hand as a nullable integer.
    fields_.add(QStringLiteral("Magassag"), txtMagassag_, "Beteg");
    fields_.add(QStringLiteral("Suly"), txtSuly_, "Beteg");
    lblBMI_ = new QLabel(body);
    lblBMI_->setObjectName(QStringLiteral("lblBMI"));
    lblBMI_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Same width as the measure edits, so the index lines up under them.
    lblBMI_->setFixedWidth(txtMagassag_->maximumWidth());
    auto unitRow = [body](QLineEdit* edit, const char* unit) {
        auto* line = new QWidget(body);
        auto* row = new QHBoxLayout(line);
        row->setContentsMargins(0, 0, 0, 0);
        row->addWidget(edit);
        row->addWidget(new QLabel(QLatin1String(unit), line));
        row->addStretch(1);
        return line;
    };
    measures->addRow(windowCaption(session_, 40, "Height__________"), unitRow(txtMagassag_, "cm"));
    measures->addRow(windowCaption(session_, 41, "Weight__________"), unitRow(txtSuly_, "kg"));
    auto* bmiLine = new QWidget(body);
    auto* bmiRow = new QHBoxLayout(bmiLine);
    bmiRow->setContentsMargins(0, 0, 0, 0);
    bmiRow->addWidget(lblBMI_);
    bmiRow->addWidget(new QLabel(QStringLiteral("kg/m²"), bmiLine));
    bmiRow->addStretch(1);
    measures->addRow(windowCaption(session_, 45, "BMI_____________"), bmiLine);
    measures->addRow(windowCaption(session_, 39, "Upper arm circumference"),
                     unitRow(txtFelkarkorfogat_, "cm"));
    // Every keystroke in either measure recomputes the index.
    connect(txtMagassag_, &QLineEdit::textChanged, this, &TbetegadatForm::updateBodyMassIndex);
    connect(txtSuly_, &QLineEdit::textChanged, this, &TbetegadatForm::updateBodyMassIndex);

    auto* right = new QVBoxLayout;
    right->addWidget(body);
    right->addStretch(1);
    auto* layout = new QHBoxLayout(page);
    layout->addLayout(address, 3);
    layout->addSpacing(12);
    layout->addLayout(right, 2);
    return page;
}

QWidget* TbetegadatForm::buildHistoryPage() {
    auto* page = new QWidget(this);
    auto* grid = new QGridLayout(page);
    const QString dateFormat = session_.text(73, "dd/MM/yyyy");
    const struct {
        const char* column;
        int number;
        const char* design;
        bool dated;
        int row, col;
    } looks[] = {
        {"Vizsgalat_indikacioja", 53, "Reason for referral_______", false, 0, 0},
        {"Diagnozis", 54, "Diagnosis___________", false, 2, 0},
        {"Anamnezis", 47, "Patient history_____", false, 4, 0},
        {"Panasz", 52, "Complaints__________", true, 0, 1},
        {"Konzilium", 55, "Physical findings___", true, 2, 1},
    };
    // The left column holds labels at rows 0, 2 and 4 with their texts at rows 1, 3 and 5. On the
    // right, Panasz's text sits at row 1 and Konzilium's text spans rows 3 to 5.
    for (const auto& look : looks) {
        QPlainTextEdit* edit =
            look.dated ? new DateStampedEdit(dateFormat, page) : new QPlainTextEdit(page);
        const QString name = QLatin1String(look.column);
        edit->setObjectName(QStringLiteral("txt") + name);
        // Tab moves the focus instead of inserting a tab character, so the form's tab chain runs
        // through these texts.
        edit->setTabChangesFocus(true);
        fields_.add(name, edit);
        auto* label = new QLabel(windowCaption(session_, look.number, look.design), page);
        label->setBuddy(edit);
        grid->addWidget(label, look.row, look.col);
        // The dated texts are the diaries: they get the taller places.
        grid->addWidget(edit, look.row + 1, look.col, look.dated && look.row == 2 ? 3 : 1, 1);
    }
    return page;
}

// Reapplies the button states at once, using whether the panel is currently entering a reading.
void TbetegadatForm::setHooks(PatientWindowHooks hooks) {
    hooks_ = std::move(hooks);
    enteringReadingChanged(readings_->entering());
}

// patientBefore_ records the selection before a new patient clears it, so reject() can restore it.
// Edit mode fails when the current key locates no row, for example when nothing is selected.
// Unstored new rows load the panels with key -1.
bool TbetegadatForm::begin(int mode) {
    mode_ = mode;
    const CurrentSelection selection = data_.selection();
    patientBefore_ = selection.betegAz;
    if (mode == NewPatient) {
        selectPatient(data_, -1);
        patient_ = newPatientRow(data_, selection.vizsOrvAz);
    } else {
        std::optional<Row> current = data_.locateKey(u"Beteg", selection.betegAz);
        if (!current)
            return false;
        patient_ = *current;
    }
    showPatient();
    // A reading left half-entered from an earlier opening is dropped before the panels reload.
    readings_->discardReading();
    const int key = patient_.isNew() ? -1 : patient_.key();
    readings_->load(key);
    medication_->load(key);
    pages_->setCurrentIndex(0);
    txtVezetekNev_->setFocus();
    return true;
}

int TbetegadatForm::showModal(int mode) {
    if (!begin(mode))
        return Rejected;
    return exec();
}

// A false Neme flag checks Female, so exactly one of the two is always checked after showing. A
// null arm circumference shows as an empty field, not as 0.
void TbetegadatForm::showPatient() {
    fields_.show(patient_);
    (patient_.flag(u"Neme") ? rbMale_ : rbFemale_)->setChecked(true);
    txtFelkarkorfogat_->setText(patient_.isNull(u"Felkarkorfogat")
                                    ? QString()
                                    : QString::number(patient_.integer(u"Felkarkorfogat")));
    showBirthDate();
    updateBodyMassIndex();
}

// A null or missing birth date clears the field, leaving only the empty mask. Otherwise the day
// count is turned into a date and laid out in the desktop's short format.
void TbetegadatForm::showBirthDate() {
    const double stored = patient_.dayCount(u"Szuldat");
    if (isMissingBirthDate(stored, patient_.isNull(u"Szuldat")))
        txtSzuldat_->clear();
    else
        txtSzuldat_->setText(birthLayout_.text(fromDayCount(stored).date()));
}

void TbetegadatForm::updateBodyMassIndex() {
    // Without both a height and a weight there is no index to show, not an index of 0.
    lblBMI_->setText(shownBodyMassIndex(txtMagassag_->text(), txtSuly_->text()));
}

// A hook button is enabled only when its hook exists and no reading is being entered.
void TbetegadatForm::enteringReadingChanged(bool entering) {
    btnRisk_->setEnabled(!entering && bool(hooks_.riskFactors));
    btnCVReport_->setEnabled(!entering && bool(hooks_.cvReport));
    btnPatientReport_->setEnabled(!entering && bool(hooks_.patientReport));
    btnExaminations_->setEnabled(!entering && bool(hooks_.examinations));
    medication_->setCommandsEnabled(!entering);
}

// Neme is written only when the radio choice differs from the row. An empty arm circumference
// stores null. Any other text is digits only, because of the validator, so toInt reads it; for
// example "32" stores 32.
void TbetegadatForm::collect() {
    fields_.store(patient_);
    if (rbMale_->isChecked() != patient_.flag(u"Neme"))
        patient_.setFlag(u"Neme", rbMale_->isChecked());
    const QString arm = txtFelkarkorfogat_->text().trimmed();
    if (arm.isEmpty())
        patient_.setNull(u"Felkarkorfogat");
    else
        patient_.setInteger(u"Felkarkorfogat", arm.toInt());
}

// For an existing patient the key is returned without collecting, so edits made so far are stored
// only by OK.
int TbetegadatForm::storedPatient() {
    if (patient_.isNew()) {
        collect();
        storePatient(data_, patient_);
    }
    return patient_.key();
}

// The patient is made current before the hook runs, so the hook works on this patient.
void TbetegadatForm::runHook(const std::function<void()>& hook) {
    storedPatient();
    selectPatient(data_, patient_.key());
    if (hook)
        hook();
}

// displayText includes the mask's placeholders, which birthLayout_.read has to accept or refuse.
// An unreadable date stops the report and puts the focus back on the field.
void TbetegadatForm::btnPatientReportClick() {
    if (!hooks_.patientReport || !defaultPrinterReady(session_))
        return;
    const QString typed = txtSzuldat_->displayText();
    const std::optional<QDate> birth = birthLayout_.read(typed);
    if (!birth) {
        dialogs().warn(session_.text(67, "The date of birth is not valid."));
        txtSzuldat_->setFocus();
        return;
    }
    // An input that shows only its empty mask prints no birth date.
    const QString birthDateText = *birth == kMissingBirthDate ? QString() : typed;
    runHook([this, birthDateText] { hooks_.patientReport(birthDateText); });
}

// Maps a refused column to its widget. Szuldat and the systolic reading are not in fields_, so
// they are looked up by name.
QWidget* TbetegadatForm::fieldOf(const QString& column) const {
    if (column == QLatin1String("Szuldat"))
        return txtSzuldat_;
    if (column == QLatin1String("Systole"))
        return readings_->systolicInput();
    return fields_.field(column);
}

// The checks run first: names and ID number, then the birth date. Only then are the widgets
// collected and stored. completeReading runs after the patient is stored and patientStored is
// emitted. If the reading is refused there, the patient stays stored, the refusal is shown against
// the readings panel's field, and the window stays open.
void TbetegadatForm::btnOKClick() {
    try {
        requirePatientInput(
            txtVezetekNev_->text(),
            static_cast<QLineEdit*>(fields_.field(QStringLiteral("KeresztNev")))->text(),
            static_cast<QLineEdit*>(fields_.field(QStringLiteral("Tajszam")))->text());
        const QDate birth = requireBirthDate(birthLayout_, txtSzuldat_->displayText());
        collect();
        patient_.setDayCount(u"Szuldat", toDayCount(birth));
        storePatient(data_, patient_);
        emit patientStored();
        readings_->completeReading();
    } catch (const InputRefused& refused) {
        showRefusal(session_, refused, fieldOf(refused.field()));
        return;
    } catch (const RowChangedElsewhere&) {
        // patient_ now holds the stored row: the other workstation's text is shown, not lost.
        tellRowChangedElsewhere(session_);
        showPatient();
        return;
    }
    closeReportPreviews();
    accept();
}

// Answering Yes keeps the window open. Otherwise a pending reading is dropped. A new patient that
// a panel or hook had already stored is removed.
void TbetegadatForm::reject() {
    if (dialogs().message({session_.text(288, "The changes have not been saved. Do you want to "
                                              "continue editing?")},
                          MessageKind::Question,
                          DialogButton::Yes | DialogButton::No) == DialogResult::Yes)
        return;
    readings_->discardReading();
    if (mode_ == NewPatient && !patient_.isNew())
        removePatient(data_, patient_.key());
    // The earlier patient becomes current again only if it still exists; otherwise nothing stays
    // selected.
    const bool before = patientBefore_ != -1 && data_.locateKey(u"Beteg", patientBefore_);
    selectPatient(data_, before ? patientBefore_ : -1);
    closeReportPreviews();
    QDialog::reject();
}

// Runs on every closing path, OK and reject alike, so no report preview outlives the window.
void TbetegadatForm::closeReportPreviews() {
    if (hooks_.closeReportPreviews)
        hooks_.closeReportPreviews();
}

} // namespace diurna
