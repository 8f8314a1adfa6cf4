#include "database/ui/TDiagnozis.h"

#include "database/DataModule.h"
#include "database/RowChangedElsewhere.h"
#include "database/records/PatientRecords.h"
#include "database/ui/DateStampedEdit.h"
#include "database/ui/RowChangedNotice.h"
#include "frame/Session.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace diurna {

TDiagnozis::TDiagnozis(Session& session, TDMVesp& dataModule, QWidget* parent)
    : QDialog(parent), session_(session), data_(dataModule),
      txtMegjegyzes_(new DateStampedEdit(session.text(73, "dd/MM/yyyy"), this)),
      btnOK_(new QPushButton(session.text(13, "OK"), this)),
      btnCancel_(new QPushButton(session.text(14, "Cancel"), this)) {
    setObjectName(QStringLiteral("TDiagnozis"));
    setWindowTitle(session.text(59, "Opinion"));
    setModal(false);
    txtMegjegyzes_->setObjectName(QStringLiteral("txtMegjegyzes"));
    btnOK_->setObjectName(QStringLiteral("btnOK"));
    btnCancel_->setObjectName(QStringLiteral("btnCancel"));
    btnOK_->setAutoDefault(false);
    btnCancel_->setAutoDefault(false);
    connect(btnOK_, &QPushButton::clicked, this, &TDiagnozis::btnOKClick);
    connect(btnCancel_, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnOK_);
    buttons->addWidget(btnCancel_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(txtMegjegyzes_, 1);
    layout->addLayout(buttons);
    resize(560, 380);
}

bool TDiagnozis::showForCurrentPatient() {
    const int betegAz = data_.selection().betegAz;
    std::optional<Row> patient = betegAz == -1 ? std::nullopt : data_.locateKey(u"Beteg", betegAz);
    if (!patient)
        return false;
    patient_ = std::move(*patient);
    txtMegjegyzes_->setDiaryText(patient_.text(u"Megjegyzes"));
    show();
    raise();
    activateWindow();
    txtMegjegyzes_->setFocus(Qt::OtherFocusReason);
    return true;
}

void TDiagnozis::btnOKClick() {
    try {
        storeOpinion(data_, patient_, txtMegjegyzes_->textWithoutUnusedStamp());
    } catch (const RowChangedElsewhere&) {
        // Two workstations adding to the same diary: the other's lines are kept and shown.
        tellRowChangedElsewhere(session_);
        txtMegjegyzes_->setDiaryText(patient_.text(u"Megjegyzes"));
        return;
    }
    accept();
}

} // namespace diurna
