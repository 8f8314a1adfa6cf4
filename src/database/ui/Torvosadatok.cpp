/*
 * Edits one physician row through a form of two grouped columns of line edits and a comments box,
 * each field registered in a FieldBinding under its column name. begin() picks the row, either a
 * fresh one appended to VizsOrv or the row whose key is the selection's vizsOrvAz, and shows it in
 * the fields. OK validates the three name fields, copies the fields into the row and stores it.
 * The window stays open when input is refused or the row was changed elsewhere, and
 * physicianStored is emitted only for a row that was new.
 */
#include "database/ui/Torvosadatok.h"

#include "database/DataModule.h"
#include "database/RowChangedElsewhere.h"
#include "database/input/InputRefused.h"
#include "database/input/PhysicianInputRules.h"
#include "database/records/PhysicianRecords.h"
#include "database/ui/DesignText.h"
#include "database/ui/InputRefusal.h"
#include "database/ui/NameKeyValidator.h"
#include "database/ui/RowChangedNotice.h"
#include "frame/Session.h"
#include "frame/ui/Mnemonics.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace diurna {
namespace {

// One edit of a group: its column in VizsOrv, the number and design text handed to windowCaption
// for its label, and whether the name key validator filters it.
struct FieldLook {
    const char* column;
    int number;
    const char* design;
    bool nameFilter;
};

// The left group; its first three entries take the name validator and are the fields OK checks.
const FieldLook kPhysicianFields[] = {
    {"VezetekNev", 27, "Family name_________", true},
    {"KeresztNev", 28, "First name__________", true},
    {"Pecsetszam", 83, "Stamp number________", true},
    {"Mobil", 37, "Mobile______________", false},
    {"Email", 38, "E-mail______________", false},
};

const FieldLook kInstituteFields[] = {
    {"Intezet", 89, "Institute___________", false},
    {"IntezetCim", 85, "Institute address___", false},
    {"IranySzam", 33, "Postal code_________", false},
    {"Varos", 31, "City________________", false},
    {"Megye", 32, "Region______________", false},
    {"Telefon", 34, "Telephone___________", false},
    {"Fax", 35, "Fax_________________", false},
};

} // namespace

Torvosadatok::Torvosadatok(Session& session, TDMVesp& dataModule, QWidget* parent)
    : QDialog(parent), session_(session), data_(dataModule), txtVezetekNev_(nullptr),
      btnOK_(new QPushButton(session.text(13, "OK"), this)),
      btnCancel_(new QPushButton(session.text(14, "Cancel"), this)) {
    setObjectName(QStringLiteral("Torvosadatok"));
    setWindowTitle(session.text(88, "Doctor's details"));
    // One validator object is shared by every filtered edit and is parented to the dialog.
    auto* validator = new NameKeyValidator(this);

    // Builds a group box parented to this dialog with a form row per table entry, taking label
    // text and filter from the entry.
    auto group = [&](int number, const char* design, const auto& looks) {
        auto* box = new QGroupBox(windowCaption(session, number, design), this);
        auto* form = new QFormLayout(box);
        form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
        for (const FieldLook& look : looks) {
            auto* edit = new QLineEdit(box);
            const QString column = QLatin1String(look.column);
            edit->setObjectName(QStringLiteral("txt") + column);
            if (look.nameFilter)
                edit->setValidator(validator);
            fields_.add(column, edit, "VizsOrv");
            auto* label = new QLabel(windowCaption(session, look.number, look.design), box);
            label->setBuddy(edit);
            form->addRow(label, edit);
            // The family-name edit is remembered for begin() to focus; begin() dereferences it, so
            // kPhysicianFields must keep that column.
            if (column == QLatin1String("VezetekNev"))
                txtVezetekNev_ = edit;
        }
        return box;
    };
    QGroupBox* person = group(82, "Physician data______", kPhysicianFields);
    QGroupBox* institute = group(476, "Institute details___", kInstituteFields);

    auto* remarks = new QGroupBox(windowCaption(session, 87, "Comments____________"), this);
    auto* txtMegjegyzes = new QPlainTextEdit(remarks);
    txtMegjegyzes->setObjectName(QStringLiteral("txtMegjegyzes"));
    txtMegjegyzes->setTabChangesFocus(true);
    txtMegjegyzes->setMinimumHeight(70);
    // The comments box is bound without the table name passed for the line edits.
    fields_.add(QStringLiteral("Megjegyzes"), txtMegjegyzes);
    (new QVBoxLayout(remarks))->addWidget(txtMegjegyzes);

    btnOK_->setObjectName(QStringLiteral("btnOK"));
    btnOK_->setDefault(true);
    btnCancel_->setObjectName(QStringLiteral("btnCancel"));
    connect(btnOK_, &QPushButton::clicked, this, &Torvosadatok::btnOKClick);
    connect(btnCancel_, &QPushButton::clicked, this, &QDialog::reject);

    auto* columns = new QHBoxLayout;
    columns->addWidget(person, 1);
    columns->addWidget(institute, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnOK_);
    buttons->addWidget(btnCancel_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    layout->addWidget(remarks, 1);
    layout->addLayout(buttons);
    setMinimumWidth(720);
    assignMnemonics(this);
}

bool Torvosadatok::begin(int mode) {
    mode_ = mode;
    if (mode == NewPhysician) {
        physician_ = data_.append(u"VizsOrv");
    } else {
        // Edit mode finds the row by the key in the shared selection; with no such row the fields
        // are not filled and begin reports false.
        std::optional<Row> current = data_.locateKey(u"VizsOrv", data_.selection().vizsOrvAz);
        if (!current)
            return false;
        physician_ = *current;
    }
    fields_.show(physician_);
    txtVezetekNev_->setFocus();
    return true;
}

int Torvosadatok::showModal(int mode) {
    // Nothing to edit means Rejected without the window ever opening.
    if (!begin(mode))
        return Rejected;
    return exec();
}

void Torvosadatok::btnOKClick() {
    try {
        // The cast holds because these three columns come from kPhysicianFields, whose edits are
        // all QLineEdit.
        auto text = [this](const char* column) {
            return static_cast<QLineEdit*>(fields_.field(QLatin1String(column)))->text();
        };
        requirePhysicianInput(text("VezetekNev"), text("KeresztNev"), text("Pecsetszam"));
    } catch (const InputRefused& refused) {
        // The refusal names its column, so the message is shown against that very field and the
        // window stays open for correction.
        showRefusal(session_, refused, fields_.field(refused.field()));
        return;
    }
    fields_.store(physician_);
    // Read before storing, so the signal below depends on whether the row was new when OK was
    // pressed.
    const bool isNew = physician_.isNew();
    try {
        storePhysician(data_, physician_);
    } catch (const RowChangedElsewhere&) {
        tellRowChangedElsewhere(session_);
        // After the notice the fields are refilled from physician_ as it now stands and the window
        // stays open.
        fields_.show(physician_);
        return;
    }
    // Only a newly created physician raises physicianStored; the physician list turns its commands
    // on from it.
    if (isNew)
        emit physicianStored();
    accept();
}

} // namespace diurna
