/*
 * Lists a patient's medication items in a three-column tree and opens the new-medication or edit
 * window for them. refill rebuilds both `items_` and the tree lines from medicationItems, so a
 * line's index is its index in `items_`. Both windows report a stored or changed medication back
 * through signals connected to refill. Before either window opens, `storedPatient_` supplies the
 * patient key, which is kept in `betegAz_` for the next refill.
 */
#include "database/ui/MedicationPanel.h"

#include "database/input/MedicationInputRules.h"
#include "database/records/MedicationRecords.h"
#include "database/ui/DesignText.h"
#include "database/ui/Tujgymodos.h"
#include "database/ui/Tujgyogyszer.h"
#include "frame/Session.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace diurna {
namespace {

// The order matches the header labels set in the constructor.
enum Column { NameColumn, TimesColumn, DoseColumn };

} // namespace

MedicationPanel::MedicationPanel(Session& session, TDMVesp& dataModule,
                                 std::function<int()> storedPatient, QWidget* parent)
    : QWidget(parent), session_(session), data_(dataModule),
      storedPatient_(std::move(storedPatient)), lbGyogyszer_(new QTreeWidget(this)),
      btnAdd_(new QPushButton(windowCaption(session, 467, "Add medication______"), this)),
      btnEdit_(new QPushButton(session.text(78, "Edit"), this)),
      newWindow_(new Tujgyogyszer(session, dataModule, this)),
      editWindow_(new Tujgymodos(session, dataModule, this)) {
    lbGyogyszer_->setObjectName(QStringLiteral("lbGyogyszer"));
    lbGyogyszer_->setRootIsDecorated(false);
    lbGyogyszer_->setUniformRowHeights(true);
    lbGyogyszer_->setAllColumnsShowFocus(true);
    lbGyogyszer_->setHeaderLabels({session.text(468, "Drug name"), session.text(469, "Times a day"),
                                   session.text(470, "Dose")});
    lbGyogyszer_->header()->resizeSection(NameColumn, 240);
    // Wide enough for the heading in every language ("Naponta hányszor").
    const QFontMetrics headingMetrics(lbGyogyszer_->header()->font());
    // The times column is the heading's text width plus 24 pixels, but at least 100. A 130-pixel
    // heading gives 154, and a 60-pixel one gives 100.
    lbGyogyszer_->header()->resizeSection(
        TimesColumn, std::max(100, headingMetrics.horizontalAdvance(
                                       lbGyogyszer_->headerItem()->text(TimesColumn)) +
                                       24));
    lbGyogyszer_->headerItem()->setTextAlignment(TimesColumn, Qt::AlignCenter);
    // Double clicks obey the same enabled state as Edit, so setCommandsEnabled(false) blocks them
    // too.
    connect(lbGyogyszer_, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
        if (item && btnEdit_->isEnabled())
            openItem(lbGyogyszer_->indexOfTopLevelItem(item));
    });
    btnAdd_->setObjectName(QStringLiteral("btnMedAdd"));
    btnEdit_->setObjectName(QStringLiteral("btnMedEdit"));
    // Neither button may become an auto-default button that a key press would trigger.
    btnAdd_->setAutoDefault(false);
    btnEdit_->setAutoDefault(false);
    connect(btnAdd_, &QPushButton::clicked, this, &MedicationPanel::btnAddClick);
    connect(btnEdit_, &QPushButton::clicked, this, &MedicationPanel::btnEditClick);
    // After either window stores, the list is read again for `betegAz_`.
    connect(newWindow_, &Tujgyogyszer::medicationStored, this, &MedicationPanel::refill);
    connect(editWindow_, &Tujgymodos::medicationChanged, this, &MedicationPanel::refill);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnAdd_);
    buttons->addWidget(btnEdit_);
    buttons->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lbGyogyszer_, 1);
    layout->addLayout(buttons);
}

MedicationPanel::~MedicationPanel() = default;

// -1 is kept as the key of a patient not stored yet.
void MedicationPanel::load(int betegAz) {
    betegAz_ = betegAz;
    refill();
}

void MedicationPanel::refill() {
    // The tree is cleared and refilled in the same order as `items_`, which keeps tree index and
    // item index equal.
    items_ = medicationItems(data_, betegAz_);
    lbGyogyszer_->clear();
    for (const MedicationItem& item : items_) {
        auto* line = new QTreeWidgetItem(lbGyogyszer_);
        // The offer line shows only its name text and has no times, dose or tooltip.
        if (item.offersNewMedication()) {
            line->setText(NameColumn, session_.text(51, "< New medication >"));
            continue;
        }
        // Name and dose are cut to kMedicationListWidth characters; the full drug name stays
        // visible in the tooltip.
        line->setText(NameColumn, item.gyogysznev.left(kMedicationListWidth));
        line->setText(TimesColumn, QString::number(item.hanyszor));
        line->setTextAlignment(TimesColumn, Qt::AlignCenter);
        line->setText(DoseColumn, item.dozis.left(kMedicationListWidth));
        line->setToolTip(NameColumn, item.gyogysznev);
    }
    // The first line becomes current. On an empty list, topLevelItem(0) is null and the current
    // item is cleared.
    lbGyogyszer_->setCurrentItem(lbGyogyszer_->topLevelItem(0));
}

void MedicationPanel::setCommandsEnabled(bool enabled) {
    btnAdd_->setEnabled(enabled);
    btnEdit_->setEnabled(enabled);
}

void MedicationPanel::btnAddClick() {
    // The patient may be stored here first, so its key replaces a possible -1 before the window
    // opens and before the refill its signal triggers.
    betegAz_ = storedPatient_();
    newWindow_->showModal(betegAz_);
}

void MedicationPanel::btnEditClick() {
    const QTreeWidgetItem* current = lbGyogyszer_->currentItem();
    // With no current line, the last item is opened.
    openItem(current ? lbGyogyszer_->indexOfTopLevelItem(const_cast<QTreeWidgetItem*>(current))
                     : static_cast<int>(items_.size()) - 1);
}

void MedicationPanel::openItem(int index) {
    // An out-of-range index, such as -1 from an empty list, does nothing.
    if (index < 0 || index >= static_cast<int>(items_.size()))
        return;
    // A copy is taken, so the item stays valid even if refill replaces `items_`.
    const MedicationItem item = items_[static_cast<size_t>(index)];
    if (item.offersNewMedication()) {
        btnAddClick();
        return;
    }
    // The patient's stored key is taken before editing, as in btnAddClick.
    betegAz_ = storedPatient_();
    editWindow_->showModal(item);
}

} // namespace diurna
