#include "analysis/ui/ConclusionPage.h"

#include "analysis/Conclusion.h"
#include "database/DatabaseError.h"
#include "database/ui/DateStampedEdit.h"
#include "frame/Session.h"
#include "frame/ui/Dialogs.h"
#include "frame/ui/Mnemonics.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace diurna {

ConclusionPage::ConclusionPage(Session& session, TDMVesp& dataModule, const QSet<QChar>& reserved,
                               QWidget* parent)
    : QWidget(parent), session_(session), data_(dataModule),
      dbmConc_(new DateStampedEdit(session.text(73, "dd/MM/yyyy"), this)),
      txtName_(new QLineEdit(this)), txtId_(new QLineEdit(this)),
      btnDiag2_(new QPushButton(session.text(445, "Edit conclusion"), this)),
      btnSave_(new QPushButton(session.text(61, "Save"), this)),
      btnCancel_(new QPushButton(session.text(14, "Cancel"), this)) {
    dbmConc_->setObjectName(QStringLiteral("dbmConc"));
    txtName_->setObjectName(QStringLiteral("txtConcName"));
    txtId_->setObjectName(QStringLiteral("txtConcId"));
    btnDiag2_->setObjectName(QStringLiteral("btnDiag2"));
    btnSave_->setObjectName(QStringLiteral("btnSave"));
    btnCancel_->setObjectName(QStringLiteral("btnCancel"));
    for (QLineEdit* edit : {txtName_, txtId_}) {
        edit->setReadOnly(true);
        edit->setFocusPolicy(Qt::NoFocus);
    }
    txtName_->setText(session.settings.values().identity.name);
    txtId_->setText(session.settings.values().identity.id);
    for (QPushButton* button : {btnDiag2_, btnSave_, btnCancel_})
        button->setAutoDefault(false);
    connect(btnDiag2_, &QPushButton::clicked, this, &ConclusionPage::btnDiag2Click);
    connect(btnSave_, &QPushButton::clicked, this, &ConclusionPage::btnSaveClick);
    connect(btnCancel_, &QPushButton::clicked, this, &ConclusionPage::btnCancelClick);

    auto* lblName = new QLabel(session.text(446, "Physician's name"), this);
    auto* lblId = new QLabel(session.text(447, "Registration number"), this);
    lblName->setBuddy(txtName_);
    lblId->setBuddy(txtId_);
    auto* signer = new QFormLayout;
    signer->addRow(lblName, txtName_);
    signer->addRow(lblId, txtId_);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnDiag2_);
    buttons->addStretch(1);
    buttons->addWidget(btnSave_);
    buttons->addWidget(btnCancel_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(dbmConc_, 1);
    layout->addLayout(signer);
    layout->addLayout(buttons);
    giveMnemonicsBeside(reserved, {lblName, lblId, btnDiag2_, btnSave_, btnCancel_});
    setEditing(false);
}

void ConclusionPage::showPatient(int betegAz) {
    betegAz_ = betegAz;
    dbmConc_->setDiaryText(storedConclusion(data_, betegAz));
    setEditing(false);
}

bool ConclusionPage::isEditing() const {
    return dbmConc_->isEnabled();
}

void ConclusionPage::setEditing(bool editing) {
    dbmConc_->setEnabled(editing);
    btnSave_->setEnabled(editing);
    btnCancel_->setEnabled(editing);
    btnDiag2_->setEnabled(!editing);
}

void ConclusionPage::btnDiag2Click() {
    dbmConc_->setDiaryText(storedConclusion(data_, betegAz_));
    setEditing(true);
    dbmConc_->setFocus();
}

void ConclusionPage::btnSaveClick() {
    try {
        storeConclusion(data_, betegAz_, dbmConc_->textWithoutUnusedStamp());
    } catch (const DatabaseError& error) {
        dialogs().error(error.message());
        return;
    }
    showPatient(betegAz_);
}

void ConclusionPage::btnCancelClick() {
    showPatient(betegAz_);
}

} // namespace diurna
