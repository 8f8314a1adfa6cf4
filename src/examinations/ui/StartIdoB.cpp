#include "examinations/ui/StartIdoB.h"

#include "examinations/TimeSteps.h"
#include "examinations/ui/StepBox.h"
#include "frame/Session.h"
#include "frame/ui/Mnemonics.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace diurna {

StartIdoB::StartIdoB(Session& session, std::function<QDateTime()> now, QWidget* parent)
    : QDialog(parent), session_(session), now_(std::move(now)), timer_(new QTimer(this)),
      eStartIdo_(new QLineEdit(this)), eD_(new StepBox(this)), eH_(new StepBox(this)),
      eMin_(new StepBox(this)), btnOK_(new QPushButton(session.text(13, "OK"), this)),
      btnCancel_(new QPushButton(session.text(14, "Cancel"), this)) {
    setObjectName(QStringLiteral("StartIdoB"));
    setWindowTitle(session.text(411, "Start test set up"));
    eStartIdo_->setObjectName(QStringLiteral("eStartIdo"));
    eStartIdo_->setReadOnly(true);
    eStartIdo_->setFocusPolicy(Qt::NoFocus);
    eD_->setObjectName(QStringLiteral("eD"));
    eH_->setObjectName(QStringLiteral("eH"));
    eMin_->setObjectName(QStringLiteral("eMin"));
    btnOK_->setObjectName(QStringLiteral("btnOK"));
    btnCancel_->setObjectName(QStringLiteral("btnCancel"));
    btnOK_->setDefault(true);
    btnCancel_->setAutoDefault(false);
    connect(btnOK_, &QPushButton::clicked, this, [this] {
        timer_->stop();
        accept();
    });
    connect(btnCancel_, &QPushButton::clicked, this, &QDialog::reject);
    connect(eD_, &StepBox::stepped, this, [this](int steps) { move(steps * 86400LL); });
    connect(eH_, &StepBox::stepped, this, [this](int steps) { move(steps * 3600LL); });
    connect(eMin_, &StepBox::stepped, this, [this](int steps) { move(steps * 60LL); });
    timer_->setInterval(60 * 1000);
    connect(timer_, &QTimer::timeout, this, &StartIdoB::recheck);

    auto* form = new QFormLayout;
    form->addRow(new QLabel(session.text(205, "Start of examination"), this), eStartIdo_);
    const struct {
        StepBox* box;
        int number;
        const char* text;
    } steps[] = {{eD_, 412, "Day"}, {eH_, 413, "Hour"}, {eMin_, 414, "Minute"}};
    for (const auto& step : steps) {
        auto* label = new QLabel(session.text(step.number, step.text), this);
        label->setBuddy(step.box);
        form->addRow(label, step.box);
    }
    auto* note = new QLabel(
        session.text(416, "The examination starts at least 4 minutes after programming."), this);
    note->setWordWrap(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnOK_);
    buttons->addWidget(btnCancel_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(note);
    layout->addLayout(buttons);
    assignMnemonics(this);
    setMinimumWidth(340);
}

std::optional<QDateTime> StartIdoB::choose(const QDateTime& start) {
    show(start);
    recheck();
    eD_->setFocus();
    timer_->start();
    const bool accepted = exec() == Accepted;
    timer_->stop();
    if (!accepted)
        return std::nullopt;
    return start_;
}

void StartIdoB::move(qint64 seconds) {
    show(start_.addSecs(seconds));
    recheck();
}

void StartIdoB::recheck() {
    show(keptAhead(start_, now_()));
}

void StartIdoB::show(const QDateTime& start) {
    start_ = start;
    eStartIdo_->setText(start.toString(session_.text(237, "dd/MM/yyyy HH:mm")));
    eD_->setValueText(QString::number(start.date().day()));
    eH_->setValueText(QString::number(start.time().hour()));
    eMin_->setValueText(QString::number(start.time().minute()));
}

} // namespace diurna
