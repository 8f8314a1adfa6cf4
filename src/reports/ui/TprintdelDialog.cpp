/*
 * Asks whether to remove every entry of one print queue or only the entry with a given number; the
 * queue kind chooses the object name, the label and the warning texts. showModal resets the check
 * box and the number field each time. OK hands both, the number as raw text, to
 * removeFromPrintQueue. A true result accepts the dialog, while a false result shows the
 * invalid-number warning and a database error shows its message, both keeping the dialog open.
 */
#include "reports/ui/TprintdelDialog.h"

#include "database/DatabaseError.h"
#include "frame/Session.h"
#include "frame/ui/Dialogs.h"
#include "frame/ui/Mnemonics.h"
#include "reports/QueueRemoval.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace diurna {
namespace {

// The number stands this far right of its label.
constexpr int kNumberGap = 5;

// A kind value outside the three enumerators falls through the switch to the curve queue's name.
const char* objectNameOf(PrintQueueKind kind) {
    switch (kind) {
    case PrintQueueKind::Curve:
        return "TprintdelVG";
    case PrintQueueKind::Correlation:
        return "TprintdelKG";
    case PrintQueueKind::Histogram:
        return "TprintdelHG";
    }
    return "TprintdelVG";
}

} // namespace

TprintdelDialog::TprintdelDialog(const Session& session, TDMVesp& dataModule, PrintQueueKind kind,
                                 QWidget* parent)
    : QDialog(parent), session_(session), data_(dataModule), kind_(kind),
      cbAll_(new QCheckBox(session.text(166, "Delete all"), this)),
      lblNumber_(new QLabel(kind == PrintQueueKind::Histogram
                                ? session.text(192, "Delete histogram number")
                                : session.text(167, "Delete page No"),
                            this)),
      txtNumber_(new QLineEdit(this)), btnOk_(new QPushButton(session.text(13, "OK"), this)),
      btnCancel_(new QPushButton(session.text(14, "Cancel"), this)) {
    setObjectName(QLatin1String(objectNameOf(kind)));
    setWindowTitle(session.text(9, "Delete"));
    cbAll_->setObjectName(QStringLiteral("cbAll"));
    txtNumber_->setObjectName(QStringLiteral("txtNumber"));
    txtNumber_->setMaxLength(kNumberLength);
    // Wide enough for four zero digits plus a 16-pixel margin, one digit more than the field
    // accepts.
    txtNumber_->setFixedWidth(txtNumber_->fontMetrics().horizontalAdvance(QStringLiteral("0000")) +
                              16);
    lblNumber_->setBuddy(txtNumber_);
    btnOk_->setObjectName(QStringLiteral("btnOk"));
    btnCancel_->setObjectName(QStringLiteral("btnCancel"));
    btnOk_->setDefault(true);
    // Enter triggers OK even while Cancel has the focus.
    btnCancel_->setAutoDefault(false);
    connect(btnOk_, &QPushButton::clicked, this, &TprintdelDialog::btnOkClick);
    connect(btnCancel_, &QPushButton::clicked, this, &QDialog::reject);

    auto* number = new QHBoxLayout;
    number->setSpacing(kNumberGap);
    number->addWidget(lblNumber_);
    number->addWidget(txtNumber_);
    number->addStretch(1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnOk_);
    buttons->addWidget(btnCancel_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(cbAll_);
    layout->addLayout(number);
    layout->addLayout(buttons);
    setTabOrder(cbAll_, txtNumber_);
    setTabOrder(txtNumber_, btnOk_);
    setTabOrder(btnOk_, btnCancel_);
    assignMnemonics(this);
}

int TprintdelDialog::showModal() {
    cbAll_->setChecked(false);
    txtNumber_->clear();
    // Focus starts in the number field, so a number can be typed at once.
    txtNumber_->setFocus();
    return exec();
}

void TprintdelDialog::btnOkClick() {
    bool removed = false;
    try {
        // The text is passed unparsed; removeFromPrintQueue decides whether it names a queued
        // entry and returns false when nothing was removed.
        removed = removeFromPrintQueue(data_, kind_, cbAll_->isChecked(), txtNumber_->text());
    } catch (const DatabaseError& error) {
        dialogs().error(error.message());
        // Returning without accept leaves the dialog open after a database error.
        return;
    }
    if (removed) {
        accept();
        return;
    }
    dialogs().warn(kind_ == PrintQueueKind::Histogram
                       ? session_.text(191, "Invalid histogram number!")
                       : session_.text(168, "Invalid page number!"));
    txtNumber_->setFocus();
    // Selecting the rejected text lets the next typing replace it.
    txtNumber_->selectAll();
}

} // namespace diurna
