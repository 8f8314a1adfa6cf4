#include "database/ui/TDiagnozis.h"

#include "database/DataModule.h"
#include "database/RowChangedElsewhere.h"
#include "database/SelectionEvents.h"
#include "database/records/PatientRecords.h"
#include "database/ui/DateStampedEdit.h"
#include "database/ui/RowChangedNotice.h"
#include "frame/Session.h"
#include "frame/ui/Dialogs.h"
#include "frame/ui/Mnemonics.h"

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
    // Enter writes a new line of the diary; OK is the button the window returns to.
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
    assignMnemonics(this);
    // Queued: the question waits until the selection has been stored and announced.
    connect(&data_.events(), &SelectionEvents::patientChanged, this,
            &TDiagnozis::currentPatientChanged, Qt::QueuedConnection);
}

QString TDiagnozis::patientName() const {
    return (patient_.text(u"VezetekNev") + QLatin1Char(' ') + patient_.text(u"KeresztNev"))
        .trimmed();
}

bool TDiagnozis::showForCurrentPatient() {
    const int betegAz = data_.selection().betegAz;
    std::optional<Row> patient = betegAz == -1 ? std::nullopt : data_.locateKey(u"Beteg", betegAz);
    if (!patient)
        return false;
    // Open again for the same patient: the text being written stays.
    if (!isVisible() || patient->key() != patient_.key()) {
        patient_ = std::move(*patient);
        txtMegjegyzes_->setDiaryText(patient_.text(u"Megjegyzes"));
        setWindowTitle(session_.text(59, "Opinion") + QStringLiteral(" - ") + patientName());
    }
    show();
    raise();
    activateWindow();
    txtMegjegyzes_->setFocus(Qt::OtherFocusReason);
    return true;
}

bool TDiagnozis::edited() const {
    return txtMegjegyzes_->textWithoutUnusedStamp() != patient_.text(u"Megjegyzes");
}

void TDiagnozis::currentPatientChanged() {
    if (!isVisible() || data_.selection().betegAz == patient_.key())
        return;
    // The window never follows the selection: what was written belongs to the patient it was
    // opened for, so the user decides whether to keep it for that patient, then it closes.
    if (edited()) {
        const QStringList lines = {
            session_.text(1182, "The current patient has changed. Do you want to store the "
                                "opinion written for this patient?"),
            QString(), patientName()};
        if (dialogs().message(lines, MessageKind::Question, DialogButton::Yes | DialogButton::No) ==
            DialogResult::Yes)
            btnOKClick();
    }
    if (isVisible())
        reject();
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
