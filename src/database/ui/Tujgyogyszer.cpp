/*
 * Enters new medications for the patient set by begin(). OK and New both go through store(), which
 * validates the three fields, stores the medication under betegAz_ and emits medicationStored. OK
 * then closes the window, while New clears the fields for another entry, so one session can add
 * several items. The name edit gets a lookup that returns the first drug starting with the typed
 * text.
 */
#include "database/ui/Tujgyogyszer.h"

#include "database/input/InputRefused.h"
#include "database/input/MedicationInputRules.h"
#include "database/records/MedicationRecords.h"
#include "database/ui/DrugNameEdit.h"
#include "database/ui/InputRefusal.h"
#include "database/ui/MedicationFields.h"
#include "frame/Session.h"
#include "frame/ui/Mnemonics.h"
#include "frame/ui/TabOrder.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace diurna {

Tujgyogyszer::Tujgyogyszer(Session& session, TDMVesp& dataModule, QWidget* parent)
    : QDialog(parent), session_(session), data_(dataModule),
      txtGyogysznev_(new DrugNameEdit(
          [&dataModule](const QString& prefix) {
              return firstDrugStartingWith(dataModule, prefix);
          },
          this)),
      txtHanyszor_(new QLineEdit(this)), txtDozis_(new QLineEdit(this)),
      btnOK_(new QPushButton(session.text(13, "OK"), this)),
      btnCancel_(new QPushButton(session.text(14, "Cancel"), this)),
      btnNew_(new QPushButton(session.text(60, "New"), this)) {
    setObjectName(QStringLiteral("Tujgyogyszer"));
    setWindowTitle(session.text(50, "Medication"));
    txtGyogysznev_->setObjectName(QStringLiteral("txtGyogysznev"));
    // The dose fields admit digits only here.
    prepareDoseFields(txtHanyszor_, txtDozis_, QStringLiteral("\\d"));

    auto* form = medicationForm(session, txtGyogysznev_, txtHanyszor_, txtDozis_);

    btnOK_->setObjectName(QStringLiteral("btnOK"));
    btnCancel_->setObjectName(QStringLiteral("btnCancel"));
    btnNew_->setObjectName(QStringLiteral("btnNew"));
    btnOK_->setDefault(true);
    // Neither New nor Cancel is auto-default, so Enter stores through OK.
    btnNew_->setAutoDefault(false);
    btnCancel_->setAutoDefault(false);
    connect(btnOK_, &QPushButton::clicked, this, [this] {
        if (store())
            accept();
    });
    // A refused input leaves the fields as typed; only a stored item clears them.
    connect(btnNew_, &QPushButton::clicked, this, [this] {
        if (store())
            restart();
    });
    connect(btnCancel_, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnNew_);
    buttons->addStretch(1);
    buttons->addWidget(btnOK_);
    buttons->addWidget(btnCancel_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    setMinimumWidth(420);
    assignMnemonics(this);
    // The fields, then the buttons as they stand from the left.
    chainTabOrder({txtGyogysznev_, txtHanyszor_, txtDozis_, btnNew_, btnOK_, btnCancel_});
}

void Tujgyogyszer::begin(int betegAz) {
    // begin() must run before store(), which writes under this patient key.
    betegAz_ = betegAz;
    restart();
}

int Tujgyogyszer::showModal(int betegAz) {
    begin(betegAz);
    return exec();
}

void Tujgyogyszer::restart() {
    // The name edit resets through its own restart(), then the other two fields clear and focus
    // returns to the name.
    txtGyogysznev_->restart();
    txtHanyszor_->clear();
    txtDozis_->clear();
    txtGyogysznev_->setFocus();
}

bool Tujgyogyszer::store() {
    const QString name = txtGyogysznev_->text().trimmed();
    try {
        requireNewMedication(name, txtHanyszor_->text(), txtDozis_->text());
    } catch (const InputRefused& refused) {
        // The refusal is shown against the name edit, whichever field it names.
        showRefusal(session_, refused, txtGyogysznev_);
        return false;
    }
    // When timesADay yields no value, 0 is stored.
    storeNewMedication(data_, betegAz_, name, timesADay(txtHanyszor_->text()).value_or(0),
                       txtDozis_->text().trimmed());
    // Emitted once per stored item, so New followed by OK emits twice.
    emit medicationStored();
    return true;
}

} // namespace diurna
