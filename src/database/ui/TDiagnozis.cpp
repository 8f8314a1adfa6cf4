#include "database/ui/TDiagnozis.h"

#include "database/DataModule.h"
#include "database/records/PatientRecords.h"
#include "database/ui/DateStampedEdit.h"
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
    if (betegAz == -1 || !data_.locateKey(u"Beteg", betegAz))
        return false;
    betegAz_ = betegAz;
    txtMegjegyzes_->setDiaryText(opinionOf(data_, betegAz));
    show();
    raise();
    activateWindow();
    txtMegjegyzes_->setFocus(Qt::OtherFocusReason);
    return true;
}

void TDiagnozis::btnOKClick() {
    storeOpinion(data_, betegAz_, txtMegjegyzes_->textWithoutUnusedStamp());
    accept();
}

} // namespace diurna
