#include "examinations/ui/InterDay.h"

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
#include <algorithm>

namespace diurna {

InterDay::InterDay(Session& session, QWidget* parent)
    : QDialog(parent), session_(session), lblIdo_(new QLabel(this)), eIdo_(new QLineEdit(this)),
      eH_(new StepBox(this)), eMin_(new StepBox(this)),
      btnOK_(new QPushButton(session.text(13, "OK"), this)),
      btnCancel_(new QPushButton(session.text(14, "Cancel"), this)) {
    setObjectName(QStringLiteral("InterDay"));
    setWindowTitle(session.text(278, "Time segment set up"));
    lblIdo_->setObjectName(QStringLiteral("lblIdo"));
    eIdo_->setObjectName(QStringLiteral("eIdo"));
    eIdo_->setReadOnly(true);
    eIdo_->setFocusPolicy(Qt::NoFocus);
    eH_->setObjectName(QStringLiteral("eH"));
    eMin_->setObjectName(QStringLiteral("eMin"));
    btnOK_->setObjectName(QStringLiteral("btnOK"));
    btnCancel_->setObjectName(QStringLiteral("btnCancel"));
    btnOK_->setDefault(true);
    btnCancel_->setAutoDefault(false);
    connect(btnOK_, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel_, &QPushButton::clicked, this, &QDialog::reject);
    connect(eH_, &StepBox::stepped, this, [this](int steps) { move(steps * 60LL); });
    connect(eMin_, &StepBox::stepped, this, [this](int steps) { move(steps); });

    auto* hourLabel = new QLabel(session.text(413, "Hour"), this);
    hourLabel->setBuddy(eH_);
    auto* minuteLabel = new QLabel(session.text(414, "Minute"), this);
    minuteLabel->setBuddy(eMin_);
    auto* form = new QFormLayout;
    form->addRow(lblIdo_, eIdo_);
    form->addRow(hourLabel, eH_);
    form->addRow(minuteLabel, eMin_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnOK_);
    buttons->addWidget(btnCancel_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    lblIdo_->setText(session.text(423, "Awake until"));
    assignMnemonics(this);
    setMinimumWidth(320);
}

std::optional<QDateTime> InterDay::choose(const QDateTime& value, const QDateTime& lower,
                                          const QDateTime& upper, Ending ending) {
    return choose(value, lower, upper,
                  ending == Ending::Awake ? session_.text(423, "Awake until")
                                          : session_.text(424, "Asleep until"));
}

std::optional<QDateTime> InterDay::choose(const QDateTime& value, const QDateTime& lower,
                                          const QDateTime& upper, const QString& label) {
    lower_ = lower;
    upper_ = upper;
    lblIdo_->setText(label);
    // What the dialog hands back always lies within the bounds.
    show(lower <= upper ? std::clamp(value, lower, upper) : value);
    eH_->setFocus();
    if (exec() != Accepted)
        return std::nullopt;
    return value_;
}

void InterDay::move(qint64 minutes) {
    show(stepWithin(value_, minutes, lower_, upper_));
}

void InterDay::show(const QDateTime& value) {
    value_ = value;
    eIdo_->setText(value.toString(session_.text(237, "dd/MM/yyyy HH:mm")));
    eH_->setValueText(QString::number(value.time().hour()));
    eMin_->setValueText(QString::number(value.time().minute()));
}

} // namespace diurna
