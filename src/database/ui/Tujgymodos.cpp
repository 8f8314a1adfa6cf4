/*
 * Edits one medication item held in item_: begin() copies its drug name, times a day and dose into
 * three edits, and OK validates them and writes them back through updateMedication. The Delete
 * button, and Escape routed to it by keyPressEvent, asks before deleteMedication removes the item
 * by its azon. Every path that changed data emits medicationChanged, including a conflicting
 * update, after which the window refills from the stored item or closes.
 */
#include "database/ui/Tujgymodos.h"

#include "database/RowChangedElsewhere.h"
#include "database/input/InputRefused.h"
#include "database/input/MedicationInputRules.h"
#include "database/records/MedicationRecords.h"
#include "database/ui/InputRefusal.h"
#include "database/ui/MedicationFields.h"
#include "database/ui/RowChangedNotice.h"
#include "database/ui/UpperCaseValidator.h"
#include "frame/Session.h"
#include "frame/ui/Dialogs.h"
#include "frame/ui/Mnemonics.h"
#include "frame/ui/TabOrder.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace diurna {

Tujgymodos::Tujgymodos(Session& session, TDMVesp& dataModule, QWidget* parent)
    : QDialog(parent), session_(session), data_(dataModule), txtGyogysznev_(new QLineEdit(this)),
      txtHanyszor_(new QLineEdit(this)), txtDozis_(new QLineEdit(this)),
      btnOK_(new QPushButton(session.text(13, "OK"), this)),
      btnDelete_(new QPushButton(session.text(9, "Delete"), this)) {
    setObjectName(QStringLiteral("Tujgymodos"));
    setWindowTitle(session.text(161, "Edit medication"));
    txtGyogysznev_->setObjectName(QStringLiteral("txtGyogysznev"));
    txtGyogysznev_->setMaxLength(kDrugNameLimit);
    // The name edit takes an upper-case validator and the dose fields a pattern admitting digits
    // and spaces, wider than the digits-only pattern of the new-medication window.
    txtGyogysznev_->setValidator(new UpperCaseValidator(this));
    prepareDoseFields(txtHanyszor_, txtDozis_, QStringLiteral("[\\d ]"));

    auto* form = medicationForm(session, txtGyogysznev_, txtHanyszor_, txtDozis_);

    btnOK_->setObjectName(QStringLiteral("btnOK"));
    btnDelete_->setObjectName(QStringLiteral("btnDelete"));
    btnOK_->setDefault(true);
    // Delete is not auto-default, so Enter in a field goes to OK.
    btnDelete_->setAutoDefault(false);
    connect(btnOK_, &QPushButton::clicked, this, &Tujgymodos::btnOKClick);
    connect(btnDelete_, &QPushButton::clicked, this, &Tujgymodos::btnDeleteClick);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnDelete_);
    buttons->addStretch(1);
    buttons->addWidget(btnOK_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    setMinimumWidth(420);
    assignMnemonics(this);
    // The fields, then the buttons as they stand from the left.
    chainTabOrder({txtGyogysznev_, txtHanyszor_, txtDozis_, btnDelete_, btnOK_});
}

void Tujgymodos::begin(const MedicationItem& item) {
    item_ = item;
    txtGyogysznev_->setText(item.gyogysznev);
    txtHanyszor_->setText(QString::number(item.hanyszor));
    txtDozis_->setText(item.dozis);
    txtGyogysznev_->setFocus();
}

int Tujgymodos::showModal(const MedicationItem& item) {
    begin(item);
    return exec();
}

void Tujgymodos::keyPressEvent(QKeyEvent* event) {
    // Escape is the delete button's key here; the close box only closes.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        btnDeleteClick();
        return;
    }
    QDialog::keyPressEvent(event);
}

void Tujgymodos::btnOKClick() {
    const QString name = txtGyogysznev_->text().trimmed();
    try {
        requireEditedMedication(name, txtHanyszor_->text(), txtDozis_->text());
    } catch (const InputRefused& refused) {
        // Whatever field the refusal names, the message points at the drug name edit.
        showRefusal(session_, refused, txtGyogysznev_);
        return;
    }
    try {
        // The times-a-day value falls back to 0 when timesADay yields none.
        updateMedication(data_, item_, name, timesADay(txtHanyszor_->text()).value_or(0),
                         txtDozis_->text().trimmed());
    } catch (const RowChangedElsewhere&) {
        tellRowChangedElsewhere(session_);
        // The list is refreshed even on a conflict, since the stored item may differ from the one
        // shown.
        emit medicationChanged();
        // If the item still exists by its azon, the window shows the stored values for another
        // try; if it is gone, the window closes as rejected.
        if (const auto stored = medicationItem(data_, item_.azon))
            begin(*stored);
        else
            reject();
        return;
    }
    emit medicationChanged();
    accept();
}

void Tujgymodos::btnDeleteClick() {
    // Escape reaches this too: a slip of the key must not cost a medication unasked.
    const QStringList lines = {
        session_.text(1180, "Do you want to delete this medication?"), QString(),
        item_.gyogysznev + QLatin1Char(' ') + QString::number(item_.hanyszor) +
            QStringLiteral(" x ") + item_.dozis};
    if (dialogs().message(lines, MessageKind::Question, DialogButton::Yes | DialogButton::No) !=
        DialogResult::Yes)
        return;
    deleteMedication(data_, item_.azon);
    emit medicationChanged();
    accept();
}

} // namespace diurna
