#include "analysis/ui/THatErt.h"

#include "database/DatabaseError.h"
#include "frame/Session.h"
#include "frame/ui/Dialogs.h"
#include "frame/ui/Mnemonics.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace diurna {
namespace {

constexpr int kThresholdDigits = 3;

QLineEdit* thresholdField(const char* name, QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setMaxLength(kThresholdDigits);
    edit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,3}")), edit));
    edit->setAlignment(Qt::AlignRight);
    edit->setMaximumWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 16);
    return edit;
}

} // namespace

THatErt::THatErt(Session& session, TDMVesp& dataModule, QWidget* parent)
    : QDialog(parent), session_(session), data_(dataModule),
      txtSysAkt_(thresholdField("txtSysAkt", this)), txtDiaAkt_(thresholdField("txtDiaAkt", this)),
      txtSysPasz_(thresholdField("txtSysPasz", this)),
      txtDiaPasz_(thresholdField("txtDiaPasz", this)), lblMapAkt_(new QLabel(this)),
      lblMapPasz_(new QLabel(this)), btnOk_(new QPushButton(session.text(13, "OK"), this)),
      btnCancel_(new QPushButton(session.text(14, "Cancel"), this)) {
    setObjectName(QStringLiteral("THatErt"));
    setWindowTitle(session.text(200, "Thresholds"));
    lblMapAkt_->setObjectName(QStringLiteral("lblMapAkt"));
    lblMapPasz_->setObjectName(QStringLiteral("lblMapPasz"));

    QList<QWidget*> mnemonicOrder;
    const auto group = [&](int title, const char* english, QLineEdit* sys, QLineEdit* dia,
                           QLabel* map) {
        auto* box = new QGroupBox(session.text(title, english), this);
        auto* form = new QFormLayout(box);
        auto* lblSys = new QLabel(session.text(221, "Systolic"), box);
        auto* lblDia = new QLabel(session.text(222, "Diastolic"), box);
        lblSys->setBuddy(sys);
        lblDia->setBuddy(dia);
        form->addRow(lblSys, sys);
        form->addRow(lblDia, dia);
        form->addRow(new QLabel(session.text(366, "MAP"), box), map);
        mnemonicOrder << lblSys << lblDia;
        return box;
    };
    QGroupBox* awake = group(266, "Awake thresholds", txtSysAkt_, txtDiaAkt_, lblMapAkt_);
    QGroupBox* asleep = group(267, "Asleep thresholds", txtSysPasz_, txtDiaPasz_, lblMapPasz_);

    btnOk_->setObjectName(QStringLiteral("btnOk"));
    btnCancel_->setObjectName(QStringLiteral("btnCancel"));
    btnOk_->setDefault(true);
    btnCancel_->setAutoDefault(false);
    connect(btnOk_, &QPushButton::clicked, this, &THatErt::btnOkClick);
    connect(btnCancel_, &QPushButton::clicked, this, &QDialog::reject);
    for (QLineEdit* edit : {txtSysAkt_, txtDiaAkt_, txtSysPasz_, txtDiaPasz_})
        connect(edit, &QLineEdit::textChanged, this, &THatErt::showMapThresholds);

    auto* groups = new QHBoxLayout;
    groups->addWidget(awake);
    groups->addWidget(asleep);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnOk_);
    buttons->addWidget(btnCancel_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(groups);
    layout->addLayout(buttons);
    mnemonicOrder << btnOk_ << btnCancel_;
    // The awake pair and the asleep pair have the same captions: the asleep pair's letters
    // differ from the awake pair's.
    giveMnemonics(mnemonicOrder);
    setTabOrder(txtSysAkt_, txtDiaAkt_);
    setTabOrder(txtDiaAkt_, txtSysPasz_);
    setTabOrder(txtSysPasz_, txtDiaPasz_);
    setTabOrder(txtDiaPasz_, btnOk_);
    setTabOrder(btnOk_, btnCancel_);
}

void THatErt::begin(int orvAz) {
    orvAz_ = orvAz;
    const ThresholdSet stored = physicianThresholds(data_, orvAz);
    txtSysAkt_->setText(QString::number(stored.sysAwake));
    txtDiaAkt_->setText(QString::number(stored.diaAwake));
    txtSysPasz_->setText(QString::number(stored.sysAsleep));
    txtDiaPasz_->setText(QString::number(stored.diaAsleep));
    showMapThresholds();
    txtSysAkt_->setFocus();
    txtSysAkt_->selectAll();
}

int THatErt::showModal(int orvAz) {
    begin(orvAz);
    return exec();
}

std::optional<ThresholdSet> THatErt::typed() const {
    ThresholdSet set;
    for (const auto& [edit, value] :
         {std::pair{txtSysAkt_, &set.sysAwake}, std::pair{txtDiaAkt_, &set.diaAwake},
          std::pair{txtSysPasz_, &set.sysAsleep}, std::pair{txtDiaPasz_, &set.diaAsleep}}) {
        bool ok = false;
        *value = edit->text().toInt(&ok);
        if (!ok)
            return std::nullopt;
    }
    return set;
}

void THatErt::showMapThresholds() {
    const auto set = typed();
    lblMapAkt_->setText(set ? QString::number(set->mapAwake()) : QString());
    lblMapPasz_->setText(set ? QString::number(set->mapAsleep()) : QString());
}

void THatErt::btnOkClick() {
    const auto set = typed();
    if (!set) {
        dialogs().warn(session_.text(1326, "Please enter all four thresholds."));
        for (QLineEdit* edit : {txtSysAkt_, txtDiaAkt_, txtSysPasz_, txtDiaPasz_}) {
            if (edit->text().isEmpty()) {
                edit->setFocus();
                break;
            }
        }
        return;
    }
    try {
        storePhysicianThresholds(data_, orvAz_, *set);
    } catch (const DatabaseError& error) {
        dialogs().error(error.message());
        return;
    }
    emit thresholdsChanged();
    accept();
}

} // namespace diurna
