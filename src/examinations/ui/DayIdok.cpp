#include "examinations/ui/DayIdok.h"

#include "device/records/StampText.h"
#include "examinations/TimeSteps.h"
#include "examinations/ui/StepBox.h"
#include "frame/Session.h"
#include "frame/ui/Mnemonics.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace diurna {

DayIdok::DayIdok(Session& session, QWidget* parent)
    : QDialog(parent), session_(session), lblIdo_(new QLabel(this)), eIdo_(new QLineEdit(this)),
      udHour_(new StepBox(this)), udMin_(new StepBox(this)),
      btnOK_(new QPushButton(session.text(13, "OK"), this)),
      btnCancel_(new QPushButton(session.text(14, "Cancel"), this)) {
    setObjectName(QStringLiteral("DayIdok"));
    lblIdo_->setObjectName(QStringLiteral("lblIdo"));
    eIdo_->setObjectName(QStringLiteral("eIdo"));
    eIdo_->setReadOnly(true);
    eIdo_->setFocusPolicy(Qt::NoFocus);
    eIdo_->setAlignment(Qt::AlignCenter);
    udHour_->setObjectName(QStringLiteral("udHour"));
    udMin_->setObjectName(QStringLiteral("udMin"));
    btnOK_->setObjectName(QStringLiteral("btnOK"));
    btnCancel_->setObjectName(QStringLiteral("btnCancel"));
    btnOK_->setDefault(true);
    btnCancel_->setAutoDefault(false);
    connect(btnOK_, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel_, &QPushButton::clicked, this, &QDialog::reject);
    connect(udHour_, &StepBox::stepped, this, [this](int steps) { show(stepHour(time_, steps)); });
    connect(udMin_, &StepBox::stepped, this, [this](int steps) { show(stepMinute(time_, steps)); });

    auto* hourLabel = new QLabel(session.text(413, "Hour"), this);
    hourLabel->setBuddy(udHour_);
    auto* minuteLabel = new QLabel(session.text(414, "Minute"), this);
    minuteLabel->setBuddy(udMin_);
    auto* form = new QFormLayout;
    form->addRow(lblIdo_, eIdo_);
    form->addRow(hourLabel, udHour_);
    form->addRow(minuteLabel, udMin_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnOK_);
    buttons->addWidget(btnCancel_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    lblIdo_->setText(session.text(250, "Start"));
    assignMnemonics(this);
    setMinimumWidth(260);
}

void DayIdok::show(DayTime time) {
    time_ = time;
    eIdo_->setText(formatDayTime(time));
    udHour_->setValueText(QString::number(time.hour));
    udMin_->setValueText(QString::number(time.minute));
}

std::optional<DayTime> DayIdok::choose(const QString& caption, const QString& fieldLabel,
                                       std::optional<DayTime> time) {
    setWindowTitle(caption);
    lblIdo_->setText(fieldLabel);
    show(time.value_or(DayTime{}));
    udHour_->setFocus();
    const bool accepted = exec() == Accepted;
    // The label the dialog is made with, for the next caller.
    lblIdo_->setText(session_.text(250, "Start"));
    if (!accepted)
        return std::nullopt;
    return time_;
}

} // namespace diurna
