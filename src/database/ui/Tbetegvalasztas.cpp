/*
 * Shows a patient list in one of two modes. Selection mode lists the current physician's own
 * patients; Transfer mode lists other physicians' patients so they can be taken over. load()
 * fetches the rows in order_, fills the tree with each patient's key in the item's user data, and
 * reselects the current patient. In selection mode, selecting a row makes that patient current at
 * once, which is why Edit opens TbetegadatForm on it. Typing in the search field jumps to the
 * first match or clears the selection. The buttons follow both whether the list is empty and
 * whether a row is selected.
 */
#include "database/ui/Tbetegvalasztas.h"

#include "database/DataModule.h"
#include "database/input/ListCaption.h"
#include "database/records/PatientRecords.h"
#include "database/records/PatientSearch.h"
#include "database/ui/DesignText.h"
#include "database/ui/TbetegadatForm.h"
#include "frame/Session.h"
#include "frame/ui/Dialogs.h"
#include "frame/ui/Mnemonics.h"
#include "frame/ui/TabOrder.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace diurna {
namespace {

// Tree column indexes. FamilyColumn also carries the patient key in its Qt::UserRole data.
enum Column { FamilyColumn, FirstColumn, NumberColumn, AddressColumn };
// Maximum length of the search text.
constexpr int kSearchLimit = 50;

} // namespace

Tbetegvalasztas::Tbetegvalasztas(Session& session, TDMVesp& dataModule, TbetegadatForm& details,
                                 QWidget* parent)
    : QDialog(parent), session_(session), data_(dataModule), details_(details),
      lbBeteg_(new QTreeWidget(this)), lblSearch_(new QLabel(this)),
      txtSearch_(new QLineEdit(this)),
      lblSearchBy_(new QLabel(windowCaption(session, 75, "Search by____"), this)),
      cbSearchBy_(new QComboBox(this)), btnOK_(new QPushButton(this)),
      btnCancel_(new QPushButton(session.text(14, "Cancel"), this)),
      btnNew_(new QPushButton(session.text(60, "New"), this)), btnEdit_(new QPushButton(this)),
      btnDelete_(new QPushButton(session.text(9, "Delete"), this)) {
    setObjectName(QStringLiteral("Tbetegvalasztas"));
    setWindowTitle(session.text(12, "Patient"));

    lbBeteg_->setObjectName(QStringLiteral("lbBeteg"));
    lbBeteg_->setRootIsDecorated(false);
    lbBeteg_->setUniformRowHeights(true);
    lbBeteg_->setAllColumnsShowFocus(true);
    lbBeteg_->setHeaderLabels({session.text(27, "Family name"), session.text(28, "First name"),
                               session.text(29, "ID number"), session.text(36, "Address")});
    QHeaderView* header = lbBeteg_->header();
    header->resizeSection(FamilyColumn, 190);
    header->resizeSection(FirstColumn, 140);
    header->resizeSection(NumberColumn, 120);
    header->setStretchLastSection(true);
    lbBeteg_->setMinimumSize(760, 340);
    connect(lbBeteg_, &QTreeWidget::itemSelectionChanged, this,
            &Tbetegvalasztas::lbBetegSelectionChanged);
    connect(lbBeteg_, &QTreeWidget::itemDoubleClicked, this, &Tbetegvalasztas::lbBetegDblClick);

    lblSearch_->setObjectName(QStringLiteral("lblSearch"));
    txtSearch_->setObjectName(QStringLiteral("txtSearch"));
    txtSearch_->setMaxLength(kSearchLimit);
    lblSearch_->setBuddy(txtSearch_);
    cbSearchBy_->setObjectName(QStringLiteral("cbSearchBy"));
    cbSearchBy_->addItem(session.text(76, "Name"));
    cbSearchBy_->addItem(session.text(29, "ID number"));
    lblSearchBy_->setBuddy(cbSearchBy_);
    connect(txtSearch_, &QLineEdit::textEdited, this, &Tbetegvalasztas::txtSearchChange);
    // activated fires only on a user's choice, not on setCurrentIndex in begin(), so opening the
    // window does not reload the list twice. Likewise textEdited ignores the clear() calls.
    connect(cbSearchBy_, &QComboBox::activated, this, &Tbetegvalasztas::cbSearchByChange);

    const struct {
        QPushButton* button;
        const char* name;
    } names[] = {{btnOK_, "btnOK"},
                 {btnCancel_, "btnCancel"},
                 {btnNew_, "btnNew"},
                 {btnEdit_, "btnEdit"},
                 {btnDelete_, "btnDelete"}};
    for (const auto& n : names) {
        n.button->setObjectName(QLatin1String(n.name));
        n.button->setAutoDefault(false);
    }
    btnOK_->setDefault(true);
    connect(btnOK_, &QPushButton::clicked, this, &Tbetegvalasztas::btnOKClick);
    connect(btnCancel_, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnNew_, &QPushButton::clicked, this, &Tbetegvalasztas::newPatient);
    connect(btnEdit_, &QPushButton::clicked, this, [this] {
        if (mode_ == Transfer)
            takeOverPatient();
        else
            editPatient();
    });
    connect(btnDelete_, &QPushButton::clicked, this, &Tbetegvalasztas::deletePatient);
    // Ctrl+Delete works only when the Delete button would, so it is ignored in transfer mode and
    // on an empty list.
    auto* ctrlDelete = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Delete), this);
    connect(ctrlDelete, &QShortcut::activated, this, [this] {
        if (btnDelete_->isVisible() && btnDelete_->isEnabled())
            deletePatient();
    });
    // Re-enables the commands, and shows the search line again, as soon as the details form stores
    // a patient, even if the list was empty.
    connect(&details_, &TbetegadatForm::patientStored, this, &Tbetegvalasztas::enableCommands);

    auto* search = new QHBoxLayout;
    search->addWidget(lblSearch_);
    search->addWidget(txtSearch_, 1);
    search->addSpacing(16);
    search->addWidget(lblSearchBy_);
    search->addWidget(cbSearchBy_);
    auto* commands = new QHBoxLayout;
    commands->addWidget(btnNew_);
    commands->addWidget(btnEdit_);
    commands->addWidget(btnDelete_);
    commands->addStretch(1);
    commands->addWidget(btnOK_);
    commands->addWidget(btnCancel_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(search);
    layout->addWidget(lbBeteg_, 1);
    layout->addLayout(commands);
    assignMnemonics(this);
    // Tab reads the window as it stands: the search line, the list, then the buttons from the
    // left. Opening still puts the focus into the list.
    chainTabOrder(
        {txtSearch_, cbSearchBy_, lbBeteg_, btnNew_, btnEdit_, btnDelete_, btnOK_, btnCancel_});
}

// Each opening starts sorted by name with an empty search. Button texts depend on the mode, so the
// mnemonics are assigned again after they change.
void Tbetegvalasztas::begin(int mode) {
    mode_ = mode;
    order_ = PatientOrder::ByName;
    cbSearchBy_->setCurrentIndex(0);
    txtSearch_->clear();
    lblSearch_->setText(windowCaption(session_, 77, "Search______"));
    const bool transfer = mode == Transfer;
    btnNew_->setVisible(!transfer);
    btnDelete_->setVisible(!transfer);
    btnOK_->setText(transfer ? session_.text(79, "Done") : session_.text(13, "OK"));
    btnEdit_->setText(transfer ? session_.text(80, "Take over") : session_.text(78, "Edit"));
    assignMnemonics(this);
    load();
    lbBeteg_->setFocus();
}

int Tbetegvalasztas::showModal(int mode) {
    begin(mode);
    return exec();
}

// loading_ keeps the selection handler from changing the current patient while the tree is cleared
// and filled. An empty own list also clears the current patient.
void Tbetegvalasztas::load() {
    const bool transfer = mode_ == Transfer;
    patients_ = data_.patientList(
        data_.selection().vizsOrvAz,
        transfer ? PatientScope::OtherPhysiciansPatients : PatientScope::OwnPatients, order_);
    setWindowTitle(countedCaption(transfer ? session_.text(293, "Patients of other physicians")
                                           : session_.text(12, "Patient"),
                                  patients_.count(), session_.text(4, "patients")));
    loading_ = true;
    lbBeteg_->clear();
    for (const Row& row : patients_) {
        auto* item = new QTreeWidgetItem(lbBeteg_);
        item->setText(FamilyColumn, row.text(u"VezetekNev"));
        item->setText(FirstColumn, row.text(u"KeresztNev"));
        item->setText(NumberColumn, row.text(u"Tajszam"));
        item->setText(AddressColumn, row.text(u"Lakcim"));
        item->setData(FamilyColumn, Qt::UserRole, row.integer(u"BetegAz"));
    }
    loading_ = false;
    showCommands(!patients_.isEmpty());
    if (patients_.isEmpty()) {
        if (!transfer)
            selectPatient(data_, -1);
        return;
    }
    // The patient of another physician never becomes the current one: the list only shows
    // which one would be taken over.
    const int current = transfer ? -1 : data_.selection().betegAz;
    // The tree is filled in the order of patients_, so a row's position equals its tree index. For
    // example, if the current patient is at position 3, row 3 is selected. If the patient is not
    // found, row 0 is selected, and in selection mode that row becomes current through
    // lbBetegSelectionChanged.
    Cursor rows = patients_;
    const int index = rows.locate({{QStringLiteral("BetegAz"), current}}) ? rows.position() : 0;
    selectRow(index);
}

// In transfer mode OK (shown as Done) stays enabled even for an empty list, so the window can
// always be closed. The search line is hidden when there is nothing to search.
void Tbetegvalasztas::showCommands(bool patientsExist) {
    if (mode_ == Transfer) {
        btnOK_->setEnabled(true);
        btnEdit_->setEnabled(patientsExist);
    } else {
        btnOK_->setEnabled(patientsExist);
        btnEdit_->setEnabled(patientsExist);
        btnDelete_->setEnabled(patientsExist);
    }
    for (QWidget* w : {static_cast<QWidget*>(lblSearch_), static_cast<QWidget*>(txtSearch_),
                       static_cast<QWidget*>(lblSearchBy_), static_cast<QWidget*>(cbSearchBy_)})
        w->setVisible(patientsExist);
}

void Tbetegvalasztas::enableCommands() {
    showCommands(true);
}

// An index outside the tree does nothing.
void Tbetegvalasztas::selectRow(int index) {
    QTreeWidgetItem* item = lbBeteg_->topLevelItem(index);
    if (!item)
        return;
    lbBeteg_->setCurrentItem(item);
    item->setSelected(true);
    lbBeteg_->scrollToItem(item);
}

// Returns -1 when no row is selected.
int Tbetegvalasztas::selectedKey() const {
    const QList<QTreeWidgetItem*> selected = lbBeteg_->selectedItems();
    return selected.isEmpty() ? -1 : selected.front()->data(FamilyColumn, Qt::UserRole).toInt();
}

void Tbetegvalasztas::lbBetegSelectionChanged() {
    if (loading_)
        return;
    enableRowCommands(!lbBeteg_->selectedItems().isEmpty());
    if (mode_ == Transfer || lbBeteg_->selectedItems().isEmpty())
        return;
    selectPatient(data_, selectedKey());
}

// On an empty list this does nothing, leaving the states set by showCommands.
void Tbetegvalasztas::enableRowCommands(bool rowSelected) {
    if (patients_.isEmpty())
        return;
    // In transfer mode OK only closes the list; it takes no row.
    if (mode_ != Transfer)
        btnOK_->setEnabled(rowSelected);
    btnEdit_->setEnabled(rowSelected);
    btnDelete_->setEnabled(rowSelected);
}

void Tbetegvalasztas::lbBetegDblClick(QTreeWidgetItem* item) {
    if (item)
        btnOKClick();
}

// In transfer mode, closing leaves no patient current.
void Tbetegvalasztas::btnOKClick() {
    if (mode_ == Transfer) {
        selectPatient(data_, -1);
    } else if (!patients_.isEmpty()) {
        // Enter after a search without a hit must not take the row that happened to be current.
        if (selectedKey() == -1)
            return;
        selectPatient(data_, selectedKey());
    }
    accept();
}

// Every closing path, including Cancel and Escape, passes here. An empty own list therefore always
// leaves no patient current.
void Tbetegvalasztas::done(int result) {
    if (mode_ == Selection && patients_.isEmpty())
        selectPatient(data_, -1);
    QDialog::done(result);
}

// findPatient returns an index into patients_, which equals the tree row.
void Tbetegvalasztas::txtSearchChange(const QString& text) {
    const int index =
        findPatient(patients_, text,
                    cbSearchBy_->currentIndex() == 0 ? PatientSearchBy::Name
                                                     : PatientSearchBy::IdentificationNumber);
    if (index >= 0) {
        selectRow(index);
        return;
    }
    // No hit: nothing stays highlighted, and OK waits for a hit or a click, so that the user
    // never takes a patient believing the typed name was found.
    lbBeteg_->clearSelection();
    lbBeteg_->setCurrentItem(nullptr);
    enableRowCommands(false);
}

// Switching the search criterion also changes the sort order, so the list is reloaded and the
// search text cleared.
void Tbetegvalasztas::cbSearchByChange(int index) {
    txtSearch_->clear();
    order_ = index == 0 ? PatientOrder::ByName : PatientOrder::ByIdentificationNumber;
    lblSearch_->setText(windowCaption(session_, 77, "Search______"));
    assignMnemonics(this);
    load();
}

// A new patient belongs to the current physician, so one must be selected first.
void Tbetegvalasztas::newPatient() {
    if (data_.selection().vizsOrvAz == -1) {
        dialogs().inform(session_.text(170, "No physician is selected."));
        return;
    }
    // The list is reloaded only if the details form stored the patient and this window is still
    // shown.
    if (details_.showModal(TbetegadatForm::NewPatient) == Accepted && isVisible())
        load();
}

void Tbetegvalasztas::editPatient() {
    if (data_.selection().betegAz == -1) {
        dialogs().inform(session_.text(169, "No patient is selected."));
        return;
    }
    if (details_.showModal(TbetegadatForm::EditPatient) == Accepted && isVisible())
        load();
}

// If the selected key locates no row, nothing happens. The confirmation shows the name and ID
// number of the patient about to be removed.
void Tbetegvalasztas::deletePatient() {
    const int key = selectedKey();
    const std::optional<Row> patient = data_.locateKey(u"Beteg", key);
    if (!patient)
        return;
    const QStringList lines = {
        session_.text(81, "Do you want to delete this patient with all of the patient's data?"),
        QString(),
        session_.text(76, "Name") + QStringLiteral(": ") + patient->text(u"VezetekNev") +
            QLatin1Char(' ') + patient->text(u"KeresztNev"),
        QString(),
        session_.text(29, "ID number") + QStringLiteral(": ") + patient->text(u"Tajszam"),
        QString(),
    };
    if (dialogs().message(lines, MessageKind::Question, DialogButton::Yes | DialogButton::No) !=
        DialogResult::Yes)
        return;
    removePatient(data_, key);
    load();
}

// The selected patient is moved to the current physician. Reloading then drops it from the list of
// other physicians' patients.
void Tbetegvalasztas::takeOverPatient() {
    const int key = selectedKey();
    if (key == -1)
        return;
    transferPatient(data_, key, data_.selection().vizsOrvAz);
    load();
}

} // namespace diurna
