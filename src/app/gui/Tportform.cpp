/*
 * A modal settings dialog with a set-up tab and an e-mail tab. The set-up tab holds the selected
 * patient's monitor settings, the device model and port, the language, the guideline and the
 * backup; the e-mail tab holds the mail method and the SMTP fields. open() runs load(), which
 * refills every control from the session settings, the configuration and the database, and then
 * runs exec(). One event filter on the dialog and all its children does two jobs: it watches typed
 * keys for a hidden "#q#" that unlocks the multiplier, and it corrects the numeric fields when
 * they lose focus. OK corrects the fields, stores the patient row and then each configuration
 * section; if the language changed or an import happened, it asks the caller to end the run.
 */
#include "app/gui/Tportform.h"

#include "analysis/Guideline.h"
#include "database/DataModule.h"
#include "database/backup/BackupSettings.h"
#include "device/PortPath.h"
#include "device/PortSearch.h"
#include "examinations/MonitorSettingsInput.h"
#include "examinations/ui/SettingsTransfer.h"
#include "exchange/mail/MailMethodChoice.h"
#include "exchange/ui/ImportAndShowRun.h"
#include "exchange/ui/LegacyImportRun.h"
#include "frame/Session.h"
#include "frame/ui/Dialogs.h"
#include "frame/ui/Mnemonics.h"
#include "frame/ui/TabOrder.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace diurna {
namespace {

// Upper bound of the kept-backups spin box; load() clamps the configured count into 1..999.
constexpr int kMaxBackupsKept = 999;
// Maximum length of the backup folder path typed into its field.
constexpr int kFolderLimit = 260;
// Maximum length shared by the SMTP server, user name and password fields.
constexpr int kSmtpFieldLimit = 120;

// Values stored for the security combo, in the combo's item order. load() looks a configured value
// up after trimming and lowercasing it, and an unknown one falls back to the first entry.
const char* const kSecurities[] = {"starttls", "tls", "none"};

// Sets the object name and returns the same pointer, so a widget is created, named and assigned in
// one expression.
template <typename W> W* named(W* widget, const char* name) {
    widget->setObjectName(QLatin1String(name));
    return widget;
}

} // namespace

// Builds both pages, the OK/Cancel row and the layout; the hooks and ports are moved in. No values
// are read here, because open() reloads them at every showing.
Tportform::Tportform(Session& session, TDMVesp& dataModule, Hooks hooks, TransferPorts ports,
                     QWidget* parent)
    : QDialog(parent), session_(session), data_(dataModule), hooks_(std::move(hooks)),
      ports_(std::move(ports)) {
    setObjectName(QStringLiteral("Tportform"));
    setWindowTitle(session.text(157, "Setup"));
    pages_ = named(new QTabWidget(this), "pages");
    // Tab 0 is set-up and tab 1 is e-mail; open() and correctAllFields select pages by these
    // indexes.
    pages_->addTab(buildSetupPage(), session.text(157, "Setup"));
    pages_->addTab(buildEmailPage(), session.text(499, "Email settings"));

    btnOK_ = named(new QPushButton(session.text(13, "OK"), this), "btnOK");
    // As the default button, OK is clicked by Enter in a line edit; updateMailControls disables it
    // while the own mailer lacks fields.
    btnOK_->setDefault(true);
    auto* cancel = named(new QPushButton(session.text(14, "Cancel"), this), "btnCancel");
    connect(btnOK_, &QPushButton::clicked, this, &Tportform::btnOKClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnOK_);
    buttons->addWidget(cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages_);
    layout->addLayout(buttons);

    // Every key typed anywhere in the window passes here first, for "#q#"; and the checked
    // fields are corrected when the focus leaves them.
    assignMnemonics(this);
    // The filter goes on the dialog and on every child that exists at this point, so it must come
    // after both pages are built; a widget created later would not pass through it.
    installEventFilter(this);
    for (QWidget* child : findChildren<QWidget*>())
        child->installEventFilter(this);
}

Tportform::~Tportform() = default;

// Creates the set-up controls into members and lays them out in two columns: the monitor box on
// the left, and the device, program and backup boxes on the right, with the import buttons below.
// The values come later from load().
QWidget* Tportform::buildSetupPage() {
    auto* page = new QWidget;
    const Session& s = session_;

    pressureGroup_ =
        named(new QGroupBox(s.text(1240, "Initial inflation pressure"), page), "pressureGroup");
    rbPrevious_ =
        named(new QRadioButton(s.text(332, "Previous reading + 35 mmHg"), page), "rbPrevious");
    rbFixed_ = named(new QRadioButton(s.text(333, "Fixed pressure"), page), "rbFixed");
    txtPressure_ = named(new QLineEdit(page), "txtPressure");
    // Three digits bound the typed pressure to at most 999 before correctField checks it.
    txtPressure_->setMaxLength(3);
    txtPressure_->setMaximumWidth(60);
    // The fixed-pressure value is editable only while its radio is checked; loadPatient also sets
    // this state directly, since it fills the radios and the field itself.
    connect(rbFixed_, &QRadioButton::toggled, txtPressure_, &QLineEdit::setEnabled);
    auto* fixedLine = new QHBoxLayout;
    fixedLine->addWidget(rbFixed_);
    fixedLine->addWidget(txtPressure_);
    fixedLine->addWidget(new QLabel(s.text(155, "mmHg"), page));
    fixedLine->addStretch(1);
    auto* pressureLayout = new QVBoxLayout(pressureGroup_);
    pressureLayout->addWidget(rbPrevious_);
    pressureLayout->addLayout(fixedLine);

    cbCuff_ = named(new QComboBox(page), "cbCuff");
    // Combo index 0..3 pairs with text numbers 335..338. The index is what loadPatient,
    // storePatient and btnTransferClick exchange as cuffType.
    for (int i = 0; i < 4; ++i) {
        static const char* const kCuffs[] = {"Normal", "Large", "Child", "Baby"};
        cbCuff_->addItem(s.text(335 + i, kCuffs[i]));
    }
    chRepeat_ = named(new QCheckBox(s.text(340, "Repeat failed measurements"), page), "chRepeat");
    txtLimit_ = named(new QLineEdit(page), "txtLimit");
    txtLimit_->setMaxLength(3);
    txtLimit_->setMaximumWidth(60);
    chInflationTest_ =
        named(new QCheckBox(s.text(380, "Cuff inflation test"), page), "chInflationTest");
    txtMultiplier_ = named(new QLineEdit(page), "txtMultiplier");
    // Four characters allow a multiplier such as 1.25; the field starts disabled until "#q#" is
    // typed.
    txtMultiplier_->setMaxLength(4);
    txtMultiplier_->setMaximumWidth(60);
    chDateTime_ =
        named(new QCheckBox(s.text(341, "Send date and time to the monitor"), page), "chDateTime");
    btnTransfer_ = named(new QPushButton(s.text(342, "Transfer to monitor"), page), "btnTransfer");
    connect(btnTransfer_, &QPushButton::clicked, this, &Tportform::btnTransferClick);

    auto* monitor = new QGroupBox(s.text(1241, "Monitor settings of the patient"), page);
    auto* monitorForm = new QFormLayout;
    auto* cuffLabel = new QLabel(s.text(334, "Cuff type"), page);
    cuffLabel->setBuddy(cbCuff_);
    monitorForm->addRow(cuffLabel, cbCuff_);
    auto* limitLabel = new QLabel(s.text(378, "Limit of the initial pressure"), page);
    limitLabel->setBuddy(txtLimit_);
    auto* limitLine = new QHBoxLayout;
    limitLine->addWidget(txtLimit_);
    limitLine->addWidget(new QLabel(s.text(155, "mmHg"), page));
    limitLine->addStretch(1);
    monitorForm->addRow(limitLabel, limitLine);
    auto* multiplierLabel = new QLabel(s.text(379, "Inflation time multiplier"), page);
    multiplierLabel->setBuddy(txtMultiplier_);
    monitorForm->addRow(multiplierLabel, txtMultiplier_);
    auto* monitorLayout = new QVBoxLayout(monitor);
    monitorLayout->addWidget(pressureGroup_);
    monitorLayout->addLayout(monitorForm);
    monitorLayout->addWidget(chRepeat_);
    monitorLayout->addWidget(chInflationTest_);
    monitorLayout->addWidget(chDateTime_);
    monitorLayout->addWidget(btnTransfer_);
    // The fields were made before their rows were laid out; Tab follows the rows of the box.
    chainTabOrder({rbPrevious_, rbFixed_, txtPressure_, cbCuff_, txtLimit_, txtMultiplier_,
                   chRepeat_, chInflationTest_, chDateTime_, btnTransfer_});

    cbModel_ = named(new QComboBox(page), "cbModel");
    // The item data is the device type written under DEVICE/DEVICETYPE; only load() adds VS3 with
    // type 3.
    cbModel_->addItem(QStringLiteral("VS1"), 1);
    cbModel_->addItem(QStringLiteral("VS2"), 2);
    // Each model change enables or disables the controls that depend on the model.
    connect(cbModel_, &QComboBox::currentIndexChanged, this, &Tportform::updateModelControls);
    cbPort_ = named(new QComboBox(page), "cbPort");
    // The device file beside the port name is shown whole.
    cbPort_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    cbLanguage_ = named(new QComboBox(page), "cbLanguage");
    cbGuideline_ = named(new QComboBox(page), "cbGuideline");
    // The item data is the guideline key that storeConfiguration writes under ANALYSIS/Guideline.
    cbGuideline_->addItem(QStringLiteral("ESH 2023"), guidelineKey(Guideline::Esh2023));
    cbGuideline_->addItem(QStringLiteral("ACC/AHA 2017"), guidelineKey(Guideline::AccAha2017));

    auto* device = new QGroupBox(s.text(429, "Device"), page);
    auto* deviceForm = new QFormLayout(device);
    auto* modelLabel = new QLabel(s.text(382, "Device model"), page);
    modelLabel->setBuddy(cbModel_);
    deviceForm->addRow(modelLabel, cbModel_);
    auto* portLabel = new QLabel(s.text(383, "Communication port"), page);
    portLabel->setBuddy(cbPort_);
    deviceForm->addRow(portLabel, cbPort_);

    auto* program = new QGroupBox(s.text(297, "Program"), page);
    auto* programForm = new QFormLayout(program);
    auto* languageLabel = new QLabel(s.text(384, "Language"), page);
    languageLabel->setBuddy(cbLanguage_);
    programForm->addRow(languageLabel, cbLanguage_);
    auto* guidelineLabel = new QLabel(s.text(1236, "Guideline of the interpretation"), page);
    guidelineLabel->setBuddy(cbGuideline_);
    programForm->addRow(guidelineLabel, cbGuideline_);

    txtBackupFolder_ = named(new QLineEdit(page), "txtBackupFolder");
    txtBackupFolder_->setMaxLength(kFolderLimit);
    txtBackupFolder_->setMinimumWidth(240);
    auto* browse = named(new QPushButton(QStringLiteral("..."), page), "btnBackupFolder");
    // The browse button is at least 36 pixels wide, or wider if its text needs more.
    browse->setFixedWidth(std::max(36, browse->minimumSizeHint().width()));
    connect(browse, &QPushButton::clicked, this, &Tportform::chooseBackupFolder);
    chDaily_ = named(new QCheckBox(s.text(1238, "Daily backup at the first start of a day"), page),
                     "chDaily");
    spKeep_ = named(new QSpinBox(page), "spKeep");
    spKeep_->setRange(1, kMaxBackupsKept);
    auto* backup = new QGroupBox(s.text(1242, "Backup"), page);
    auto* backupForm = new QFormLayout(backup);
    auto* folderLabel = new QLabel(s.text(1237, "Backup folder"), page);
    folderLabel->setBuddy(txtBackupFolder_);
    auto* folderLine = new QHBoxLayout;
    folderLine->addWidget(txtBackupFolder_, 1);
    folderLine->addWidget(browse);
    backupForm->addRow(folderLabel, folderLine);
    backupForm->addRow(chDaily_);
    auto* keepLabel = new QLabel(s.text(1239, "Backups kept"), page);
    keepLabel->setBuddy(spKeep_);
    backupForm->addRow(keepLabel, spKeep_);

    auto* import = named(new QPushButton(s.text(526, "Import exam file"), page), "btnImport");
    connect(import, &QPushButton::clicked, this, &Tportform::btnImportClick);
    auto* legacy = named(new QPushButton(s.text(522, "Import older data"), page), "btnLegacy");
    connect(legacy, &QPushButton::clicked, this, &Tportform::btnLegacyClick);
    auto* importLine = new QHBoxLayout;
    importLine->addWidget(import);
    importLine->addWidget(legacy);
    importLine->addStretch(1);

    auto* right = new QVBoxLayout;
    right->addWidget(device);
    right->addWidget(program);
    right->addWidget(backup);
    right->addStretch(1);
    auto* columns = new QHBoxLayout;
    columns->addWidget(monitor);
    columns->addLayout(right);
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(columns);
    layout->addLayout(importLine);
    return page;
}

// Builds the three mail method radios in a button group with ids kDesktopMailClient,
// kComposeWindow and kOwnMailer, and the SMTP form, which is shown only for the own mailer.
QWidget* Tportform::buildEmailPage() {
    auto* page = new QWidget;
    const Session& s = session_;
    rgEmail_ = new QButtonGroup(page);
    auto* desktop =
        named(new QRadioButton(s.text(1230, "Standard Email (the desktop's mail program)"), page),
              "rbDesktop");
    auto* compose = named(new QRadioButton(s.text(1231, "The program's own compose window"), page),
                          "rbCompose");
    auto* own = named(new QRadioButton(s.text(1232, "Own mailer (SMTP server)"), page), "rbOwn");
    rgEmail_->addButton(desktop, kDesktopMailClient);
    rgEmail_->addButton(compose, kComposeWindow);
    rgEmail_->addButton(own, kOwnMailer);
    // idToggled fires for both the unchecked and the newly checked button. Both calls read
    // checkedId, so they give the same result.
    connect(rgEmail_, &QButtonGroup::idToggled, this, &Tportform::updateMailControls);

    smtpFields_ = new QWidget(page);
    txtSmtp_ = named(new QLineEdit(smtpFields_), "txtSmtp");
    spSmtpPort_ = named(new QSpinBox(smtpFields_), "spSmtpPort");
    spSmtpPort_->setRange(1, 65535);
    cbSecurity_ = named(new QComboBox(smtpFields_), "cbSecurity");
    cbSecurity_->addItem(QStringLiteral("STARTTLS"), QLatin1String(kSecurities[0]));
    cbSecurity_->addItem(QStringLiteral("TLS"), QLatin1String(kSecurities[1]));
    cbSecurity_->addItem(s.text(1235, "None (no password is sent)"), QLatin1String(kSecurities[2]));
    txtSmtpUser_ = named(new QLineEdit(smtpFields_), "txtSmtpUser");
    txtSmtpPass_ = named(new QLineEdit(smtpFields_), "txtSmtpPass");
    txtSmtpPass_->setEchoMode(QLineEdit::Password);
    // Each edit of the server, user or password rechecks whether OK may be enabled.
    for (QLineEdit* field : {txtSmtp_, txtSmtpUser_, txtSmtpPass_}) {
        field->setMaxLength(kSmtpFieldLimit);
        connect(field, &QLineEdit::textChanged, this, &Tportform::updateMailControls);
    }
    connect(cbSecurity_, &QComboBox::currentIndexChanged, this, &Tportform::updateMailControls);
    auto* form = new QFormLayout(smtpFields_);
    // Each row gives a text number, its English fallback and the field; each label becomes the
    // buddy of its field, so its mnemonic focuses the field.
    const struct {
        int number;
        const char* english;
        QWidget* field;
    } rows[] = {{520, "SMTP server", txtSmtp_},
                {1233, "Port", spSmtpPort_},
                {1234, "Security", cbSecurity_},
                {518, "User name", txtSmtpUser_},
                {381, "Password", txtSmtpPass_}};
    for (const auto& row : rows) {
        auto* label = new QLabel(s.text(row.number, row.english), smtpFields_);
        label->setBuddy(row.field);
        form->addRow(label, row.field);
    }

    auto* identity = named(new QPushButton(s.text(356, "Sender data"), page), "btnIdentity");
    // The identity hook is optional; an empty std::function is skipped.
    connect(identity, &QPushButton::clicked, this, [this] {
        if (hooks_.identity)
            hooks_.identity();
    });
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(desktop);
    layout->addWidget(compose);
    layout->addWidget(own);
    layout->addWidget(smtpFields_);
    layout->addWidget(identity, 0, Qt::AlignLeft);
    layout->addStretch(1);
    return page;
}

// If loading throws, the error is shown and the dialog never opens. Page 1 selects e-mail, and any
// other value selects set-up. After exec returns, whether by OK or Cancel, the multiplier is
// locked again.
void Tportform::open(int page) {
    try {
        load();
    } catch (const std::exception& error) {
        dialogs().error(QString::fromUtf8(error.what()));
        return;
    }
    pages_->setCurrentIndex(page == 1 ? 1 : 0);
    exec();
    // The window always opens with the multiplier locked again.
    multiplierUnlocked_ = false;
    txtMultiplier_->setEnabled(false);
    // std::exchange clears the flag as it reads it, so the run is ended once per OK. endRun(true)
    // asks for message 158 to be shown.
    if (std::exchange(endRun_, false) && hooks_.endRun)
        hooks_.endRun(true);
}

// Resets the per-opening state: the hidden buffer, the import and end flags, the multiplier locked
// at 1 and the clock box unchecked. It then refills every control. A std::exception thrown while
// filling reaches open(), which shows it.
void Tportform::load() {
    const ProgramSettings& values = session_.settings.values();
    const Configuration& configuration = session_.settings.configuration();
    hidden_.clear();
    imported_ = false;
    endRun_ = false;
    multiplierUnlocked_ = false;
    txtMultiplier_->setEnabled(false);
    txtMultiplier_->setText(QStringLiteral("1"));
    chDateTime_->setChecked(false);
    loadPatient();

    {
        // Blocked so the index changes below do not call updateModelControls before the combo is
        // settled; it is called once afterwards.
        const QSignalBlocker block(cbModel_);
        // The third model is offered only to a workstation already set to it.
        if (values.device.deviceType == 3 && cbModel_->count() < 3)
            cbModel_->addItem(QStringLiteral("VS3"), 3);
        const int model = cbModel_->findData(values.device.deviceType);
        // An unknown device type selects index 1, which is VS2.
        cbModel_->setCurrentIndex(model >= 0 ? model : 1);
    }
    updateModelControls();

    cbPort_->clear();
    for (int port = kFirstPort; port <= kLastPort; ++port)
        cbPort_->addItem(QStringLiteral("COM%1 (%2)")
                             .arg(port)
                             .arg(portDevicePath(values.device.portPattern, port)));
    // With no DEVICE/COM entry, port 2 is chosen. An out-of-range number is clamped to
    // kFirstPort..kLastPort, and the list index is the port minus 1; storeConfiguration writes the
    // index plus 1 back.
    const int com = configuration.contains(QStringLiteral("DEVICE"), QStringLiteral("COM"))
                        ? configuration.integer(QStringLiteral("DEVICE"), QStringLiteral("COM"))
                        : 2;
    cbPort_->setCurrentIndex(std::clamp(com, kFirstPort, kLastPort) - 1);

    cbLanguage_->clear();
    // Remembered so that OK can tell whether the language file changed; the comparison ignores
    // case.
    languageAtOpening_ = data_.selection().lastLanguageDrv;
    for (const Row& row : data_.select(u"lang")) {
        // The item shows the language name and carries its language file as data; the row matching
        // the current file becomes selected.
        cbLanguage_->addItem(row.text(u"Language"), row.text(u"Language_file"));
        if (row.text(u"Language_file").compare(languageAtOpening_, Qt::CaseInsensitive) == 0)
            cbLanguage_->setCurrentIndex(cbLanguage_->count() - 1);
    }
    // An unlisted guideline key makes findData return -1, which leaves the combo without a
    // selection.
    cbGuideline_->setCurrentIndex(
        cbGuideline_->findData(guidelineKey(configuredGuideline(values))));

    const BackupSettings backup = BackupSettings::from(configuration);
    txtBackupFolder_->setText(QDir::toNativeSeparators(backup.folder));
    // Remembered so that storeConfiguration writes Daily only when the user changed the box.
    dailyAtOpening_ = backup.daily;
    chDaily_->setChecked(backup.daily);
    spKeep_->setValue(std::clamp(backup.keep, 1, kMaxBackupsKept));

    // Blocks the group's idToggled while the method is checked; updateMailControls then runs once
    // at the end.
    const QSignalBlocker blockMail(rgEmail_);
    txtSmtp_->setText(values.email.smtp);
    txtSmtpUser_->setText(values.email.smtpId);
    txtSmtpPass_->setText(values.email.smtpPass);
    spSmtpPort_->setValue(std::clamp(values.email.smtpPort, 1, 65535));
    const int security = cbSecurity_->findData(values.email.smtpSecurity.trimmed().toLower());
    cbSecurity_->setCurrentIndex(security >= 0 ? security : 0);
    // A stored method outside 0..2 is clamped; for example, 5 becomes 2. button() looks up that
    // id, so the three group ids must lie in 0..2.
    const int method = std::clamp(values.email.method, 0, 2);
    rgEmail_->button(method)->setChecked(true);
    updateMailControls();
}

// Fills the monitor box from the selected patient's row; a betegAz of -1 means no patient is
// selected. With no selection, a missing row or a read error, the defaults of MonitorSettingsInput
// are shown.
void Tportform::loadPatient() {
    MonitorSettingsInput input;
    if (const int betegAz = data_.selection().betegAz; betegAz != -1) {
        try {
            if (auto patient = data_.locateKey(u"Beteg", betegAz))
                input = MonitorSettingsInput::ofPatient(*patient);
        } catch (const std::exception&) {
            // A row that cannot be read shows the defaults, as an empty one does.
        }
    }
    rbFixed_->setChecked(input.fixedPressure);
    rbPrevious_->setChecked(!input.fixedPressure);
    txtPressure_->setText(QString::number(input.pressure));
    txtPressure_->setEnabled(input.fixedPressure);
    cbCuff_->setCurrentIndex(input.cuffType);
    chRepeat_->setChecked(input.repeatFailed);
    txtLimit_->setText(QString::number(input.pressureLimit));
    chInflationTest_->setChecked(input.inflationCheck);
}

// Only the pressure box, cuff, repeat, clock and transfer controls depend on the model; the limit,
// multiplier and inflation test stay as they are.
void Tportform::updateModelControls() {
    // The first model takes no pressure, cuff, repeat or clock settings.
    const bool settable = cbModel_->currentData().toInt() != kDeviceTypeVs1;
    for (QWidget* control : {static_cast<QWidget*>(pressureGroup_), static_cast<QWidget*>(cbCuff_),
                             static_cast<QWidget*>(chRepeat_), static_cast<QWidget*>(chDateTime_),
                             static_cast<QWidget*>(btnTransfer_)})
        control->setEnabled(settable);
}

// The SMTP fields are visible only for the own mailer. OK is always enabled for the other methods;
// for the own mailer, smtpFieldsComplete must accept the untrimmed texts and the selected
// security.
void Tportform::updateMailControls() {
    const bool own = rgEmail_->checkedId() == kOwnMailer;
    smtpFields_->setVisible(own);
    const SmtpFields fields{txtSmtp_->text(), txtSmtpUser_->text(), txtSmtpPass_->text(),
                            cbSecurity_->currentData().toString()};
    btnOK_->setEnabled(!own || smtpFieldsComplete(fields));
}

// A key counts only where it was sent, at the focus widget, or at the dialog when nothing has
// focus. Delete empties the hidden buffer. Otherwise each character of the key's text goes to
// hidden_, and when hidden_ reports "#q#" the multiplier is unlocked for this opening. Leaving any
// line edit runs correctField, which ignores fields it has no check for.
bool Tportform::eventFilter(QObject* watched, QEvent* event) {
    // A key the focused control leaves alone travels on to its parents, each of which has this
    // filter: it counts once, where it arrived first.
    QWidget* focus = QApplication::focusWidget();
    if (event->type() == QEvent::KeyPress && watched == (focus ? focus : this)) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Delete)
            hidden_.clear();
        else
            for (QChar c : key->text())
                if (auto command = hidden_.type(c); command && *command == QLatin1String("#q#")) {
                    multiplierUnlocked_ = true;
                    txtMultiplier_->setEnabled(true);
                }
    } else if (event->type() == QEvent::FocusOut && isVisible()) {
        if (auto* field = qobject_cast<QLineEdit*>(watched))
            correctField(field);
    }
    return QDialog::eventFilter(watched, event);
}

// Only the pressure, limit and multiplier fields have corrections, and any other field counts as
// valid. The text is replaced only when the corrected value differs, so an unchanged field emits
// no textChanged.
bool Tportform::correctField(QLineEdit* field) {
    std::optional<QString> corrected;
    if (field == txtPressure_)
        corrected = correctedFixedPressure(field->text());
    else if (field == txtLimit_)
        corrected = correctedPressureLimit(field->text());
    else if (field == txtMultiplier_)
        corrected = correctedMultiplier(field->text());
    else
        return true;
    if (corrected) {
        if (*corrected != field->text())
            field->setText(*corrected);
        return true;
    }
    // Not a number: emptied, and the focus goes back once the focus change is over.
    field->clear();
    // A zero timer defers the refocus until the focus change in progress has finished. With the
    // field as the context object, the call is dropped if the field is destroyed first.
    QTimer::singleShot(0, field, [field] { field->setFocus(); });
    return false;
}

// Stops at the first field that cannot be read and shows the set-up page, which holds all three
// fields; correctField's timer gives the emptied field the focus.
bool Tportform::correctAllFields() {
    for (QLineEdit* field : {txtPressure_, txtLimit_, txtMultiplier_})
        if (!correctField(field)) {
            pages_->setCurrentIndex(0);
            return false;
        }
    return true;
}

// Sends the settings on screen, not the stored patient row, using the ports given at construction;
// nothing is written to the database here.
void Tportform::btnTransferClick() {
    if (!correctAllFields())
        return;
    MonitorSettingsInput input;
    input.fixedPressure = rbFixed_->isChecked();
    input.pressure = txtPressure_->text().toInt();
    input.cuffType = cbCuff_->currentIndex();
    input.repeatFailed = chRepeat_->isChecked();
    input.pressureLimit = txtLimit_->text().toInt();
    input.inflationCheck = chInflationTest_->isChecked();
    // The monitor keeps its own inflation time factor unless the user unlocked the field now.
    const std::optional<double> multiplier =
        multiplierUnlocked_ ? multiplierValue(txtMultiplier_->text()) : std::nullopt;
    sendSettingsToMonitor(session_, input.toMonitor(multiplier), chDateTime_->isChecked(), this,
                          ports_);
}

// Starts in the identity's vsfDir with a .vsc filter, and an empty result means the dialog was
// cancelled. A successful import sets imported_, which only OK acts on by ending the run.
void Tportform::btnImportClick() {
    const QString file = dialogs().openFile(session_.text(526, "Import exam file"),
                                            session_.settings.values().identity.vsfDir,
                                            QStringLiteral("ABPM (*.vsc *.VSC)"));
    if (file.isEmpty())
        return;
    if (runImportAndShow(session_, data_, file))
        imported_ = true;
}

// reject() ends exec's loop only after this slot returns, so endRun(false) runs first, without a
// message. open() then finds endRun_ false and makes no second call.
void Tportform::btnLegacyClick() {
    if (!runLegacyImport(session_, data_, this))
        return;
    // The import has told the user that the program ends.
    reject();
    if (hooks_.endRun)
        hooks_.endRun(false);
}

// An empty result means cancel. The path is shown with native separators, and storeConfiguration
// converts it back.
void Tportform::chooseBackupFolder() {
    const QString chosen =
        dialogs().chooseFolder(session_.text(1237, "Backup folder"), txtBackupFolder_->text());
    if (!chosen.isEmpty())
        txtBackupFolder_->setText(QDir::toNativeSeparators(chosen));
}

// Reads the row's current settings first, so the settings the dialog does not show keep their
// values. It then overwrites the six shown ones and posts the row. No selection or a missing row
// counts as success; a database error is shown and stops OK.
bool Tportform::storePatient() {
    const int betegAz = data_.selection().betegAz;
    if (betegAz == -1)
        return true;
    try {
        auto patient = data_.locateKey(u"Beteg", betegAz);
        if (!patient)
            return true;
        MonitorSettingsInput input = MonitorSettingsInput::ofPatient(*patient);
        input.fixedPressure = rbFixed_->isChecked();
        // The fields were already corrected by correctAllFields, so toInt reads a valid number
        // here.
        input.pressure = txtPressure_->text().toInt();
        input.cuffType = cbCuff_->currentIndex();
        input.repeatFailed = chRepeat_->isChecked();
        input.pressureLimit = txtLimit_->text().toInt();
        input.inflationCheck = chInflationTest_->isChecked();
        input.storeInto(*patient);
        data_.post(*patient);
        return true;
    } catch (const std::exception& error) {
        dialogs().error(QString::fromUtf8(error.what()));
        return false;
    }
}

bool Tportform::storeConfiguration() {
    // Server and user are trimmed, but the password is kept exactly as typed.
    const SmtpFields smtp{txtSmtp_->text().trimmed(), txtSmtpUser_->text().trimmed(),
                          txtSmtpPass_->text(), cbSecurity_->currentData().toString()};
    // storedMailMethod decides the stored method from the checked id together with the SMTP
    // fields.
    const int method = storedMailMethod(rgEmail_->checkedId(), smtp);
    ConfigValues backup = {
        {QStringLiteral("Folder"), QDir::fromNativeSeparators(txtBackupFolder_->text().trimmed())},
        {QStringLiteral("Keep"), QString::number(spKeep_->value())}};
    // An untouched switch keeps following the database's default.
    if (chDaily_->isChecked() != dailyAtOpening_)
        backup.emplace_back(QStringLiteral("Daily"),
                            QString::number(chDaily_->isChecked() ? 1 : 0));
    const std::pair<const char*, ConfigValues> sections[] = {
        {"EMAIL",
         {{QStringLiteral("SMTP"), smtp.server},
          {QStringLiteral("SMTPId"), smtp.user},
          {QStringLiteral("SMTPPass"), smtp.password},
          {QStringLiteral("SMTPPort"), QString::number(spSmtpPort_->value())},
          {QStringLiteral("SMTPSecurity"), smtp.security},
          {QStringLiteral("Email"), QString::number(method)}}},
        {"DEVICE",
         {{QStringLiteral("DEVICETYPE"), QString::number(cbModel_->currentData().toInt())},
          {QStringLiteral("COM"), QString::number(cbPort_->currentIndex() + 1)}}},
        {"ANALYSIS", {{QStringLiteral("Guideline"), cbGuideline_->currentData().toString()}}},
        {"BACKUP", backup},
    };
    // Sections are written in order: EMAIL, DEVICE, ANALYSIS, BACKUP. The first failure shows its
    // error and returns false, leaving the earlier sections already written.
    for (const auto& [section, values] : sections)
        if (auto written = session_.settings.write(QLatin1String(section), values); !written) {
            dialogs().error(written.error());
            return false;
        }
    return true;
}

// The steps run in order: the fields are corrected, then the patient is stored, then the
// configuration; any failure keeps the dialog open. A new language or an import in this opening
// stores the selection, writes Language/Lang and sets endRun_, so that open() ends the run after
// the dialog closes.
void Tportform::btnOKClick() {
    if (!correctAllFields() || !storePatient() || !storeConfiguration())
        return;
    const QString language = cbLanguage_->currentData().toString();
    const bool languageChanged =
        !language.isEmpty() && language.compare(languageAtOpening_, Qt::CaseInsensitive) != 0;
    if (languageChanged || imported_) {
        try {
            CurrentSelection selection = data_.selection();
            if (languageChanged)
                selection.lastLanguageDrv = language;
            data_.postSelection(selection);
            // The value comes from the posted selection, so an import alone rewrites the language
            // that is already current.
            if (auto written =
                    session_.settings.write(QStringLiteral("Language"), QStringLiteral("Lang"),
                                            data_.selection().lastLanguageDrv);
                !written) {
                dialogs().error(written.error());
                return;
            }
        } catch (const std::exception& error) {
            dialogs().error(QString::fromUtf8(error.what()));
            return;
        }
        endRun_ = true;
    }
    accept();
}

} // namespace diurna
