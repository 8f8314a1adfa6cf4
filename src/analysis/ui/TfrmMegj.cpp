#include "analysis/ui/TfrmMegj.h"

#include "analysis/MeasurementSample.h"
#include "database/DatabaseError.h"
#include "frame/Session.h"
#include "frame/ui/Dialogs.h"
#include "frame/ui/Mnemonics.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace diurna {

TfrmMegj::TfrmMegj(Session& session, TDMVesp& dataModule, QWidget* parent)
    : QDialog(parent), session_(session), data_(dataModule), texts_(measurementListTexts(session)),
      txtIdo_(new QLineEdit(this)), txtMegj_(new QLineEdit(this)),
      chkErveny_(new QCheckBox(session.text(9, "Delete"), this)),
      btnOk_(new QPushButton(session.text(13, "OK"), this)),
      btnCancel_(new QPushButton(session.text(14, "Cancel"), this)) {
    setObjectName(QStringLiteral("TfrmMegj"));
    txtIdo_->setObjectName(QStringLiteral("txtIdo"));
    txtIdo_->setReadOnly(true);
    txtIdo_->setFocusPolicy(Qt::NoFocus);
    txtMegj_->setObjectName(QStringLiteral("txtMegj"));
    txtMegj_->setMaxLength(kCommentLimit);
    // Room for a full comment.
    txtMegj_->setMinimumWidth(txtMegj_->fontMetrics().averageCharWidth() * (kCommentLimit + 4));
    chkErveny_->setObjectName(QStringLiteral("chkErveny"));
    btnOk_->setObjectName(QStringLiteral("btnOk"));
    btnCancel_->setObjectName(QStringLiteral("btnCancel"));
    btnOk_->setDefault(true);
    btnCancel_->setAutoDefault(false);
    connect(btnOk_, &QPushButton::clicked, this, &TfrmMegj::btnOkClick);
    connect(btnCancel_, &QPushButton::clicked, this, &QDialog::reject);

    auto* lblIdo = new QLabel(session.text(58, "Time"), this);
    lblIdo->setBuddy(txtIdo_);
    auto* lblMegj = new QLabel(session.text(87, "Comments"), this);
    lblMegj->setBuddy(txtMegj_);
    auto* form = new QFormLayout;
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    form->addRow(lblIdo, txtIdo_);
    form->addRow(lblMegj, txtMegj_);
    form->addRow(QString(), chkErveny_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnOk_);
    buttons->addWidget(btnCancel_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    giveMnemonics({lblMegj, chkErveny_, btnOk_, btnCancel_});
    setTabOrder(txtMegj_, chkErveny_);
    setTabOrder(chkErveny_, btnOk_);
    setTabOrder(btnOk_, btnCancel_);
}

bool TfrmMegj::begin(int vizsAz, MeasurementListEntry& entry, AnalysisSeries& series) {
    entry_ = &entry;
    series_ = &series;
    edit_ = beginCommentEdit(data_, vizsAz, entry, texts_);
    if (!edit_) {
        dialogs().error(session_.text(1325, "This measurement is no longer in the database."));
        return false;
    }
    setWindowTitle(session_.text(241, "Measurement #") + QString::number(edit_->meresSzam));
    txtIdo_->setText(edit_->timeText);
    txtMegj_->setText(edit_->comment);
    chkErveny_->setChecked(edit_->invalid);
    setReadOnly(edit_->readOnly);
    if (edit_->readOnly)
        btnOk_->setFocus();
    else
        txtMegj_->setFocus();
    return true;
}

int TfrmMegj::showModal(int vizsAz, MeasurementListEntry& entry, AnalysisSeries& series) {
    if (!begin(vizsAz, entry, series))
        return Rejected;
    const int result = exec();
    // The next line may be editable again.
    setReadOnly(false);
    return result;
}

void TfrmMegj::setReadOnly(bool readOnly) {
    txtMegj_->setReadOnly(readOnly);
    txtMegj_->setEnabled(!readOnly);
    if (readOnly)
        chkErveny_->setChecked(false);
    chkErveny_->setEnabled(!readOnly);
}

void TfrmMegj::btnOkClick() {
    if (!edit_ || edit_->readOnly) {
        accept();
        return;
    }
    try {
        storeCommentEdit(data_, *edit_, txtMegj_->text(), chkErveny_->isChecked(), *series_,
                         *entry_);
    } catch (const DatabaseError& error) {
        dialogs().error(error.message());
        return;
    }
    emit measurementEdited();
    accept();
}

} // namespace diurna
