#include "examinations/ui/TervDayUj.h"

#include "examinations/PresetStore.h"
#include "examinations/ui/ProtocolNumberBox.h"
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
namespace {

// As long as the remark a list line has room for.
constexpr int kRemarkLimit = 40;

} // namespace

TervDayUj::TervDayUj(Session& session, TDMVesp& dataModule, QWidget* parent)
    : QDialog(parent), session_(session), data_(dataModule),
      cbAkt_(new ProtocolNumberBox(ProtocolNumberBox::Kind::Interval, this)),
      cbPasz_(new ProtocolNumberBox(ProtocolNumberBox::Kind::Interval, this)),
      cbSpec_(new ProtocolNumberBox(ProtocolNumberBox::Kind::Interval, this)),
      cbVisIdo_(new ProtocolNumberBox(ProtocolNumberBox::Kind::Length, this)),
      eMegj_(new QLineEdit(this)), btnOK_(new QPushButton(session.text(13, "OK"), this)),
      btnCancel_(new QPushButton(session.text(14, "Cancel"), this)) {
    setObjectName(QStringLiteral("TervDayUj"));
    cbAkt_->setObjectName(QStringLiteral("cbAkt"));
    cbPasz_->setObjectName(QStringLiteral("cbPasz"));
    cbSpec_->setObjectName(QStringLiteral("cbSpec"));
    cbVisIdo_->setObjectName(QStringLiteral("cbVisIdo"));
    eMegj_->setObjectName(QStringLiteral("eMegj"));
    eMegj_->setMaxLength(kRemarkLimit);
    btnOK_->setObjectName(QStringLiteral("btnOK"));
    btnCancel_->setObjectName(QStringLiteral("btnCancel"));
    btnOK_->setDefault(true);
    btnCancel_->setAutoDefault(false);
    connect(btnOK_, &QPushButton::clicked, this, &TervDayUj::btnOKClick);
    connect(btnCancel_, &QPushButton::clicked, this, &QDialog::reject);

    auto* form = new QFormLayout;
    const struct {
        QWidget* field;
        int number;
        const char* text;
    } rows[] = {{eMegj_, 261, "Remark"},
                {cbAkt_, 399, "Awake (min)"},
                {cbPasz_, 400, "Asleep (min)"},
                {cbSpec_, 401, "Special (min)"},
                {cbVisIdo_, 260, "Length (h)"}};
    for (const auto& row : rows) {
        auto* label = new QLabel(session.text(row.number, row.text), this);
        label->setBuddy(row.field);
        form->addRow(label, row.field);
    }
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnOK_);
    buttons->addWidget(btnCancel_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    assignMnemonics(this);
    setMinimumWidth(360);
}

bool TervDayUj::edit(Preset& preset) {
    preset_ = preset;
    setWindowTitle(preset.perAz == 0 ? session_.text(409, "New pre-set plan")
                                     : session_.text(408, "Edit pre-set"));
    eMegj_->setText(preset.remark);
    cbAkt_->setValue(preset.awakeInterval);
    cbPasz_->setValue(preset.asleepInterval);
    cbSpec_->setValue(preset.specialInterval);
    cbVisIdo_->setValue(preset.hours);
    eMegj_->setFocus();
    if (exec() != Accepted)
        return false;
    preset = preset_;
    return true;
}

void TervDayUj::btnOKClick() {
    for (ProtocolNumberBox* required : {cbAkt_, cbPasz_, cbVisIdo_}) {
        if (required->value().isEmpty()) {
            dialogs().warn(session_.text(410, "Please enter data!"));
            required->setFocus();
            return;
        }
    }
    preset_.remark = eMegj_->text().trimmed();
    preset_.awakeInterval = cbAkt_->value().toInt();
    preset_.asleepInterval = cbPasz_->value().toInt();
    preset_.specialInterval = cbSpec_->value().toInt();
    preset_.hours = cbVisIdo_->value().toInt();
    storePreset(data_, preset_);
    accept();
}

} // namespace diurna
