#include "analysis/ui/TNapsz.h"

#include "analysis/DayCountText.h"
#include "frame/Session.h"
#include "frame/ui/Dialogs.h"
#include "frame/ui/Mnemonics.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace diurna {

TNapsz::TNapsz(Session& session, const TDMVesp& dataModule,
               std::function<std::optional<double>(const TimeEditRequest&)> editTime,
               QWidget* parent)
    : QDialog(parent), session_(session), data_(dataModule), editTime_(std::move(editTime)),
      btnOk_(new QPushButton(session.text(13, "OK"), this)),
      btnCancel_(new QPushButton(session.text(14, "Cancel"), this)) {
    setObjectName(QStringLiteral("TNapsz"));
    setWindowTitle(session.text(262, "Awake and asleep periods"));
    auto* grid = new QGridLayout;
    const int days[] = {263, 264, 265};
    const char* dayNames[] = {"First day", "Second day", "Third day"};
    QList<QWidget*> mnemonicOrder;
    for (int k = 1; k <= kSwitchCount; ++k) {
        const size_t i = static_cast<size_t>(k - 1);
        auto* time = new QLineEdit(this);
        time->setObjectName(QStringLiteral("Id%1").arg(k));
        time->setReadOnly(true);
        time->setFocusPolicy(Qt::NoFocus);
        time->setMinimumWidth(
            time->fontMetrics().horizontalAdvance(QStringLiteral("00/00/0000 00:00")) + 16);
        auto* button = new QPushButton(
            session.text(DayNightSwitches::labelMessage(k),
                         k % 2 == 1 ? "Awake period starts" : "Asleep period starts"),
            this);
        button->setObjectName(QStringLiteral("s%1").arg(k));
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, [this, k] { editSwitch(k); });
        times_[i] = time;
        buttons_[i] = button;
        const int row = (k - 1) / 2;
        const int column = (k - 1) % 2;
        if (column == 0)
            grid->addWidget(new QLabel(session.text(days[row], dayNames[row]), this), row, 0);
        grid->addWidget(button, row, 1 + column * 2);
        grid->addWidget(time, row, 2 + column * 2);
        // The first awake start is where the examination starts; it does not move.
        if (!DayNightSwitches::editable(k)) {
            button->hide();
            time->hide();
        } else {
            button->setEnabled(static_cast<bool>(editTime_));
            mnemonicOrder << button;
        }
    }
    btnOk_->setObjectName(QStringLiteral("btnOk"));
    btnCancel_->setObjectName(QStringLiteral("btnCancel"));
    btnOk_->setAutoDefault(false);
    btnCancel_->setDefault(true);
    connect(btnOk_, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel_, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnOk_);
    buttons->addWidget(btnCancel_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    mnemonicOrder << btnOk_ << btnCancel_;
    giveMnemonics(mnemonicOrder);
}

bool TNapsz::begin(int vizsAz) {
    auto loaded = DayNightSwitches::load(data_, vizsAz);
    if (!loaded) {
        dialogs().warn(session_.text(
            1327, "The day periods of this examination are incomplete, so they cannot be moved."));
        return false;
    }
    switches_ = *loaded;
    showTimes();
    btnCancel_->setFocus();
    return true;
}

std::optional<DayNightSwitches> TNapsz::choose(int vizsAz) {
    if (!begin(vizsAz) || exec() != Accepted)
        return std::nullopt;
    return switches_;
}

void TNapsz::showTimes() {
    const QString format = session_.text(237, "dd/MM/yyyy HH:mm");
    for (int k = 1; k <= kSwitchCount; ++k)
        times_[static_cast<size_t>(k - 1)]->setText(dayCountText(switches_.at(k), format));
}

void TNapsz::editSwitch(int k) {
    if (!editTime_)
        return;
    const TimeEditRequest request{
        session_.text(DayNightSwitches::labelMessage(k),
                      k % 2 == 1 ? "Awake period starts" : "Asleep period starts"),
        switches_.at(k), switches_.bounds(k)};
    if (const auto chosen = editTime_(request); chosen && switches_.set(k, *chosen))
        showTimes();
}

} // namespace diurna
