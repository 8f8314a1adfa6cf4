/*
 * A dialog that copies older data into the program's database from one of two sources, a folder of
 * tables or a single database file, each in its own group with a browse and an Import button.
 * Browsing opens the source behind a wait indicator and hands it to useSource, which keeps it in
 * source_ and enables only that group's Import button. btnImportClick moves source_ into a
 * LegacyImportThread whose signals drive the two progress bars; importFinished then reports the
 * result and closes the dialog. While the thread runs, Cancel, done and closeEvent only request
 * cancellation, so the dialog cannot close in the middle of an import. programEnds_ records that
 * the program must restart, and done announces this on closing.
 */
#include "exchange/ui/TfrmImport.h"

#include "database/DataModule.h"
#include "exchange/legacy/LegacyDatabaseFile.h"
#include "exchange/legacy/LegacySource.h"
#include "exchange/legacy/ParadoxFolder.h"
#include "exchange/ui/LegacyImportThread.h"
#include "frame/Session.h"
#include "frame/ui/Dialogs.h"
#include "frame/ui/Mnemonics.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace diurna {
namespace {

// The box is read-only, so its text changes only through useSource and FormShow. It is 48 average
// characters of the current font wide; with a 7-pixel average character that is 336 pixels.
QLineEdit* readOnlyBox(const QString& name, QWidget* parent) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setReadOnly(true);
    // Room for a long path; the box scrolls for a longer one.
    box->setMinimumWidth(box->fontMetrics().averageCharWidth() * 48);
    return box;
}

// Auto-default is off, so a button does not become the Enter target merely by taking focus.
// useSource sets the intended default explicitly.
QPushButton* button(const QString& text, const QString& name, QWidget* parent) {
    auto* made = new QPushButton(text, parent);
    made->setObjectName(name);
    made->setAutoDefault(false);
    return made;
}

} // namespace

// The widgets are built in the initializer list in the header's member order. The group boxes come
// before the boxes and buttons that take them as parent, so reordering those members would hand
// out parents that are not yet made.
TfrmImport::TfrmImport(Session& session, TDMVesp& dataModule, QWidget* parent)
    : QDialog(parent), session_(session), data_(dataModule),
      rbParadox_(new QRadioButton(session.text(543, "Paradox tables"), this)),
      rbAccess_(new QRadioButton(session.text(1273, "Database file (SQLite or Access)"), this)),
      grpParadox_(new QGroupBox(this)), grpAccess_(new QGroupBox(this)),
      txtParadox_(readOnlyBox(QStringLiteral("txtParadox"), grpParadox_)),
      txtAccess_(readOnlyBox(QStringLiteral("txtAccess"), grpAccess_)),
      txtTarget_(readOnlyBox(QStringLiteral("txtTarget"), this)),
      btnBrowseParadox_(
          button(session.text(540, "Folder..."), QStringLiteral("btnBrowseParadox"), grpParadox_)),
      btnBrowseAccess_(
          button(session.text(541, "File..."), QStringLiteral("btnBrowseAccess"), grpAccess_)),
      btnImportParadox_(
          button(session.text(523, "Import"), QStringLiteral("btnImportParadox"), grpParadox_)),
      btnImportAccess_(
          button(session.text(523, "Import"), QStringLiteral("btnImportAccess"), grpAccess_)),
      pbPhysicians_(new QProgressBar(this)), pbPatients_(new QProgressBar(this)),
      lblInfo_(new QLabel(this)),
      btnOk_(button(session.text(13, "OK"), QStringLiteral("btnOk"), this)),
      btnCancel_(button(session.text(14, "Cancel"), QStringLiteral("btnCancel"), this)) {
    setObjectName(QStringLiteral("TfrmImport"));
    setWindowTitle(session.text(530, "Import of older data"));
    rbParadox_->setObjectName(QStringLiteral("rbParadox"));
    rbAccess_->setObjectName(QStringLiteral("rbAccess"));
    grpParadox_->setObjectName(QStringLiteral("grpParadox"));
    grpAccess_->setObjectName(QStringLiteral("grpAccess"));
    pbPhysicians_->setObjectName(QStringLiteral("pbPhysicians"));
    pbPatients_->setObjectName(QStringLiteral("pbPatients"));
    lblInfo_->setObjectName(QStringLiteral("lblInfo"));
    // The counts show once the source has told them.
    for (QProgressBar* bar : {pbPhysicians_, pbPatients_}) {
        bar->setFormat(QString());
        bar->setValue(0);
    }

    // Builds one source group's grid. Row 0 holds the caption, the path box and the browse button;
    // row 1 holds only the Import button, under browse. Column 1 stretches so the path box takes
    // the spare width. The caption is returned so it can join the mnemonics.
    const auto sourceGroup = [&](QWidget* group, QLineEdit* box, QPushButton* browse,
                                 QPushButton* import) {
        auto* from = new QLabel(session.text(538, "From"), group);
        from->setBuddy(box);
        auto* grid = new QGridLayout(group);
        grid->addWidget(from, 0, 0);
        grid->addWidget(box, 0, 1);
        grid->addWidget(browse, 0, 2);
        grid->addWidget(import, 1, 2);
        grid->setColumnStretch(1, 1);
        return from;
    };
    QLabel* fromParadox =
        sourceGroup(grpParadox_, txtParadox_, btnBrowseParadox_, btnImportParadox_);
    QLabel* fromAccess = sourceGroup(grpAccess_, txtAccess_, btnBrowseAccess_, btnImportAccess_);

    // The target row and the two progress rows share one grid, so their captions line up in column
    // 0.
    auto* to = new QLabel(session.text(539, "To"), this);
    to->setBuddy(txtTarget_);
    auto* physicians = new QLabel(session.text(1274, "Physicians"), this);
    auto* patients = new QLabel(session.text(1275, "Patients"), this);
    auto* progress = new QGridLayout;
    progress->addWidget(to, 0, 0);
    progress->addWidget(txtTarget_, 0, 1);
    progress->addWidget(physicians, 1, 0);
    progress->addWidget(pbPhysicians_, 1, 1);
    progress->addWidget(patients, 2, 0);
    progress->addWidget(pbPatients_, 2, 1);
    progress->setColumnStretch(1, 1);

    auto* buttons = new QHBoxLayout;
    // The info label takes the stretch, which pushes OK and Cancel to the right.
    buttons->addWidget(lblInfo_, 1);
    buttons->addWidget(btnOk_);
    buttons->addWidget(btnCancel_);

    // The heading is the window title again, in bold.
    auto* heading = new QLabel(session.text(530, "Import of older data"), this);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addWidget(rbParadox_);
    layout->addWidget(grpParadox_);
    layout->addWidget(rbAccess_);
    layout->addWidget(grpAccess_);
    layout->addLayout(progress);
    layout->addLayout(buttons);

    // Toggled, not clicked: the arrow keys move between the two as well.
    connect(rbParadox_, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            rbParadoxClick();
    });
    connect(rbAccess_, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            rbAccessClick();
    });
    connect(btnBrowseParadox_, &QPushButton::clicked, this, &TfrmImport::btnBrowseParadoxClick);
    connect(btnBrowseAccess_, &QPushButton::clicked, this, &TfrmImport::btnBrowseAccessClick);
    connect(btnImportParadox_, &QPushButton::clicked, this, &TfrmImport::btnImportClick);
    connect(btnImportAccess_, &QPushButton::clicked, this, &TfrmImport::btnImportClick);
    // OK accepts, and Cancel eventually rejects; both pass through the overridden done, as Escape
    // and the close button do.
    connect(btnOk_, &QPushButton::clicked, this, &QDialog::accept);
    // Cancel goes through btnCancelClick instead of reject, so that a running import is only asked
    // to stop.
    connect(btnCancel_, &QPushButton::clicked, this, &TfrmImport::btnCancelClick);

    giveMnemonics({rbParadox_, fromParadox, btnBrowseParadox_, btnImportParadox_, rbAccess_,
                   fromAccess, btnBrowseAccess_, btnImportAccess_, to, btnOk_, btnCancel_});
    // Sets the tab chain through the radio buttons and the buttons of both groups in layout order,
    // ending with OK and Cancel.
    setTabOrder(rbParadox_, btnBrowseParadox_);
    setTabOrder(btnBrowseParadox_, btnImportParadox_);
    setTabOrder(btnImportParadox_, rbAccess_);
    setTabOrder(rbAccess_, btnBrowseAccess_);
    setTabOrder(btnBrowseAccess_, btnImportAccess_);
    setTabOrder(btnImportAccess_, btnOk_);
    setTabOrder(btnOk_, btnCancel_);
    // The constructor ends in the same state as every later opening.
    FormShow();
}

TfrmImport::~TfrmImport() = default;

// False before the first import and after the thread has finished. thread_ is kept after finishing
// so that importFinished can read its result.
bool TfrmImport::importRunning() const {
    return thread_ && !thread_->isFinished();
}

// Resets the dialog for reuse: it drops any source and the restart flag left from an earlier
// opening.
void TfrmImport::FormShow() {
    lblInfo_->clear();
    programEnds_ = false;
    source_.reset();
    txtParadox_->clear();
    txtAccess_->clear();
    showTarget();
    // setChecked emits no toggled signal when the button is already checked, so the group is also
    // enabled explicitly on the next line.
    rbParadox_->setChecked(true);
    enableGroup(Group::Paradox);
    // Both Import buttons stay off until a source has been opened.
    btnImportParadox_->setEnabled(false);
    btnImportAccess_->setEnabled(false);
    btnOk_->setEnabled(false);
    btnCancel_->setEnabled(true);
    rbParadox_->setEnabled(true);
    rbAccess_->setEnabled(true);
    btnBrowseParadox_->setFocus();
}

// An SQLite target shows its file path with native separators. Any other dialect shows the
// location's own description.
void TfrmImport::showTarget() {
    const DatabaseLocation& location = data_.location();
    txtTarget_->setText(location.dialect == SqlDialect::Sqlite
                            ? QDir::toNativeSeparators(location.sqliteFile)
                            : location.describe());
}

// Exactly one group is enabled, together with its browse button. The Import buttons keep their own
// flags, but a disabled group box disables its children in effect.
void TfrmImport::enableGroup(Group group) {
    const bool paradox = group == Group::Paradox;
    grpParadox_->setEnabled(paradox);
    btnBrowseParadox_->setEnabled(paradox);
    grpAccess_->setEnabled(!paradox);
    btnBrowseAccess_->setEnabled(!paradox);
}

void TfrmImport::rbParadoxClick() {
    enableGroup(Group::Paradox);
}

void TfrmImport::rbAccessClick() {
    enableGroup(Group::Database);
}

// The source's text goes into its group's box and the other box is cleared, because source_ holds
// only one source at a time; any earlier source is released. The group's Import button becomes the
// default, so Enter starts the import.
void TfrmImport::useSource(Group group, std::unique_ptr<LegacySource> source) {
    const bool paradox = group == Group::Paradox;
    (paradox ? txtParadox_ : txtAccess_)->setText(source->describe());
    (paradox ? txtAccess_ : txtParadox_)->clear();
    source_ = std::move(source);
    btnImportParadox_->setEnabled(paradox);
    btnImportAccess_->setEnabled(!paradox);
    QPushButton* import = paradox ? btnImportParadox_ : btnImportAccess_;
    import->setDefault(true);
    import->setFocus();
    showTarget();
}

// Cancelling the folder chooser gives an empty string, and nothing changes.
void TfrmImport::btnBrowseParadoxClick() {
    const QString folder = dialogs().chooseFolder(
        session_.text(542, "Select the folder of the older data"), txtParadox_->text());
    if (folder.isEmpty())
        return;
    const QString missing = session_.text(
        537, "The selected folder does not contain the required data files, or they cannot "
             "be opened.");
    // The wait indicator lives only in the inner block, so it is gone before any message appears.
    ParadoxOpening opening;
    {
        const auto wait = dialogs().wait(session_.text(319, "Please wait..."));
        opening = openParadoxFolder(folder);
    }
    if (!opening.source) {
        // A folder without the tables changes nothing; tables that fail to open end the
        // program as any other attempt on the older data does.
        if (!opening.filesMissing)
            programEnds_ = true;
        // The message pairs the general text with the opener's own detail.
        dialogs().message({missing, opening.problem}, MessageKind::Error, DialogButton::Ok);
        return;
    }
    useSource(Group::Paradox, std::move(opening.source));
}

void TfrmImport::btnBrowseAccessClick() {
    const QString file = dialogs().openFile(
        session_.text(541, "File..."), QFileInfo(txtAccess_->text()).path(),
        session_.text(1276, "Databases (*.sqlite *.db *.mdb *.accdb);;All files (*)"));
    if (file.isEmpty())
        return;
    // TextLookup lets the opener fetch the session's texts without being handed the session.
    const TextLookup texts = [this](int number, const char* english) {
        return session_.text(number, english);
    };
    // The lambda limits the wait indicator to the opening call. The program's own SQLite file name
    // is passed to the opener as well.
    Expected<std::unique_ptr<LegacySource>> source = [&] {
        const auto wait = dialogs().wait(session_.text(319, "Please wait..."));
        return openLegacyDatabaseFile(file, LegacyFileKind::Any, data_.location().sqliteFile,
                                      texts);
    }();
    if (!source) {
        dialogs().error(source.error());
        return;
    }
    useSource(Group::Database, std::move(*source));
}

// A click is ignored while a thread runs or when no source is open. After a start, source_ is
// empty because it has moved into the thread, so another import needs a fresh browse.
void TfrmImport::btnImportClick() {
    if (!source_ || importRunning())
        return;
    const TextLookup texts = [this](int number, const char* english) {
        return session_.text(number, english);
    };
    lblInfo_->setText(session_.text(319, "Please wait..."));
    // Everything that could change the source is disabled for the run. Cancel stays enabled as the
    // only way to stop it.
    for (QWidget* control :
         std::initializer_list<QWidget*>{rbParadox_, rbAccess_, btnBrowseParadox_, btnBrowseAccess_,
                                         btnImportParadox_, btnImportAccess_})
        control->setEnabled(false);
    btnCancel_->setEnabled(true);
    btnCancel_->setFocus();
    pbPhysicians_->setValue(0);
    pbPatients_->setValue(0);
    // Replacing thread_ destroys any earlier thread; importRunning has just ruled out a running
    // one.
    thread_ = std::make_unique<LegacyImportThread>(session_.home, session_.settings.values(),
                                                   std::move(source_), texts);
    // The maximum is at least 1 because a range of 0 to 0 makes QProgressBar show a busy
    // animation. For example, 0 patients shows as "0 / 1". The format writes the value over the
    // maximum.
    connect(thread_.get(), &LegacyImportThread::totalsKnown, this,
            [this](int physicians, int patients) {
                pbPhysicians_->setMaximum(std::max(physicians, 1));
                pbPatients_->setMaximum(std::max(patients, 1));
                pbPhysicians_->setFormat(QStringLiteral("%v / %m"));
                pbPatients_->setFormat(QStringLiteral("%v / %m"));
            });
    connect(thread_.get(), &LegacyImportThread::physicianStarted, pbPhysicians_,
            &QProgressBar::setValue);
    connect(thread_.get(), &LegacyImportThread::patientDone, pbPatients_, &QProgressBar::setValue);
    // finished is QThread's own signal, so importFinished runs only after the thread's run has
    // returned.
    connect(thread_.get(), &QThread::finished, this, &TfrmImport::importFinished);
    thread_->start();
}

void TfrmImport::btnCancelClick() {
    if (importRunning()) {
        // The physician being copied is finished first: the database keeps whole physicians.
        thread_->requestCancel();
        // Cancel is disabled once the request is made. The dialog closes when importFinished runs.
        btnCancel_->setEnabled(false);
        return;
    }
    reject();
}

// A failure text is shown as an error and suppresses the finished or cancelled notice; files not
// copied are warned about either way. programEnds_ is set whatever the outcome, and the dialog
// closes at once.
void TfrmImport::importFinished() {
    const LegacyCopyResult& result = thread_->result();
    lblInfo_->clear();
    if (!result.failure.isEmpty())
        dialogs().error(result.failure);
    if (!result.notCopied.isEmpty())
        dialogs().message(result.notCopied, MessageKind::Warning, DialogButton::Ok);
    if (result.failure.isEmpty())
        dialogs().inform(result.cancelled ? session_.text(536, "The import was cancelled.")
                                          : session_.text(534, "The import has finished."));
    btnOk_->setEnabled(true);
    btnCancel_->setEnabled(false);
    programEnds_ = true;
    // The thread has finished by now, so done goes straight on to closing.
    done(Accepted);
}

// Every way of closing passes here. During an import the request becomes a cancellation and the
// dialog stays open; importFinished calls done again once the thread ends.
void TfrmImport::done(int result) {
    if (importRunning()) {
        thread_->requestCancel();
        btnCancel_->setEnabled(false);
        return;
    }
    if (programEnds_)
        dialogs().inform(session_.text(158, "The program will now close. Please start it again."));
    // The bars are blanked for the next opening; the thread's totalsKnown sets their ranges again.
    for (QProgressBar* bar : {pbPhysicians_, pbPatients_}) {
        bar->setValue(0);
        bar->setFormat(QString());
    }
    QDialog::done(result);
}

// The title bar's close button arrives here rather than through done. Ignoring the event keeps the
// window open while the thread stops.
void TfrmImport::closeEvent(QCloseEvent* event) {
    if (importRunning()) {
        thread_->requestCancel();
        btnCancel_->setEnabled(false);
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

} // namespace diurna
