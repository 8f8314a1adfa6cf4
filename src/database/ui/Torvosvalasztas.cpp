/*
 * Lists every physician in a fixed-width tree, one line each, and keeps the shared selection's
 * physician in step with the line the user stands on. load() fills the list from
 * data_.physicianList(), marks the current physician's line and turns the commands on or off by
 * whether any physician exists; a loading_ flag keeps its own selection changes from reaching the
 * data module. Clicks, OK and double-click call selectPhysician. New and Edit open the
 * Torvosadatok window and reload when it was accepted, Delete asks and removes, and Allocate hands
 * control to the allocation callback.
 */
#include "database/ui/Torvosvalasztas.h"

#include "database/DataModule.h"
#include "database/input/ListCaption.h"
#include "database/input/ShortenedText.h"
#include "database/records/PatientRecords.h"
#include "database/records/PhysicianRecords.h"
#include "database/ui/DesignText.h"
#include "database/ui/Torvosadatok.h"
#include "frame/Session.h"
#include "frame/ui/Dialogs.h"
#include "frame/ui/Mnemonics.h"
#include "frame/ui/TabOrder.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QShortcut>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace diurna {
namespace {

// Column indexes of the tree, in the order of the header labels.
enum Column { NumberColumn, FamilyColumn, FirstColumn, StampColumn, InstituteColumn };
// Pixel width of the line-number column; kColumnPadding is added to each text column's limit so
// cut text keeps a margin.
constexpr int kNumberWidth = 40;
constexpr int kColumnPadding = 14;

} // namespace

Torvosvalasztas::Torvosvalasztas(Session& session, TDMVesp& dataModule, Torvosadatok& details,
                                 std::function<void()> allocatePatients, QWidget* parent)
    : QDialog(parent), session_(session), data_(dataModule), details_(details),
      allocate_(std::move(allocatePatients)), lbOrvos_(new QTreeWidget(this)),
      btnOK_(new QPushButton(session.text(13, "OK"), this)),
      btnCancel_(new QPushButton(session.text(14, "Cancel"), this)),
      btnNew_(new QPushButton(session.text(60, "New"), this)),
      btnEdit_(new QPushButton(session.text(78, "Edit"), this)),
      btnDelete_(new QPushButton(session.text(9, "Delete"), this)),
      btnAllocate_(new QPushButton(windowCaption(session, 156, "Allocate patients_____"), this)) {
    setObjectName(QStringLiteral("Torvosvalasztas"));
    setWindowTitle(session.text(84, "Specify doctor"));

    lbOrvos_->setObjectName(QStringLiteral("lbOrvos"));
    lbOrvos_->setRootIsDecorated(false);
    lbOrvos_->setUniformRowHeights(true);
    lbOrvos_->setAllColumnsShowFocus(true);
    lbOrvos_->setTextElideMode(Qt::ElideNone);
    lbOrvos_->setHeaderLabels({QString(), session.text(27, "Family name"),
                               session.text(28, "First name"), session.text(83, "Stamp number"),
                               session.text(89, "Institute")});
    QHeaderView* header = lbOrvos_->header();
    header->setStretchLastSection(false);
    // Fixed sections keep each column at its limit plus padding, matching the widths load() cuts
    // the texts to.
    header->setSectionResizeMode(QHeaderView::Fixed);
    header->resizeSection(NumberColumn, kNumberWidth);
    header->resizeSection(FamilyColumn, kFamilyNameWidth + kColumnPadding);
    header->resizeSection(FirstColumn, kFirstNameWidth + kColumnPadding);
    header->resizeSection(StampColumn, kStampNumberWidth + kColumnPadding);
    header->resizeSection(InstituteColumn, kInstituteWidth + kColumnPadding);
    // The minimum width is the sum of the sections plus both frame edges and 20 pixels more: 40 +
    // 214 + 116 + 127 + 304 = 801, then the frame and 20.
    int width = 0;
    for (int c = NumberColumn; c <= InstituteColumn; ++c)
        width += header->sectionSize(c);
    lbOrvos_->setMinimumWidth(width + 2 * lbOrvos_->frameWidth() + 20);
    lbOrvos_->setMinimumHeight(320);
    connect(lbOrvos_, &QTreeWidget::itemSelectionChanged, this,
            &Torvosvalasztas::lbOrvosSelectionChanged);
    connect(lbOrvos_, &QTreeWidget::itemDoubleClicked, this, &Torvosvalasztas::lbOrvosDblClick);

    const struct {
        QPushButton* button;
        const char* name;
    } names[] = {{btnOK_, "btnOK"},     {btnCancel_, "btnCancel"}, {btnNew_, "btnNew"},
                 {btnEdit_, "btnEdit"}, {btnDelete_, "btnDelete"}, {btnAllocate_, "btnAllocate"}};
    // No button is auto-default, so Enter goes to OK alone, which is made the default below.
    for (const auto& n : names) {
        n.button->setObjectName(QLatin1String(n.name));
        n.button->setAutoDefault(false);
    }
    btnOK_->setDefault(true);
    connect(btnOK_, &QPushButton::clicked, this, &Torvosvalasztas::btnOKClick);
    connect(btnCancel_, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnNew_, &QPushButton::clicked, this, &Torvosvalasztas::newPhysician);
    connect(btnEdit_, &QPushButton::clicked, this, &Torvosvalasztas::editPhysician);
    connect(btnDelete_, &QPushButton::clicked, this, &Torvosvalasztas::deletePhysician);
    connect(btnAllocate_, &QPushButton::clicked, this, &Torvosvalasztas::allocatePatients);
    // Ctrl+Delete reaches deletePhysician only while the Delete button is enabled, so with an
    // empty list it does nothing.
    auto* ctrlDelete = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Delete), this);
    connect(ctrlDelete, &QShortcut::activated, this, [this] {
        if (btnDelete_->isEnabled())
            deletePhysician();
    });
    // A new physician stored from the details window turns the commands on even when this list is
    // not reloaded, as when New came from the main menu with the list hidden.
    connect(&details_, &Torvosadatok::physicianStored, this, [this] { enableCommands(true); });

    auto* commands = new QHBoxLayout;
    commands->addWidget(btnNew_);
    commands->addWidget(btnEdit_);
    commands->addWidget(btnDelete_);
    commands->addSpacing(12);
    commands->addWidget(btnAllocate_);
    commands->addStretch(1);
    commands->addWidget(btnOK_);
    commands->addWidget(btnCancel_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lbOrvos_, 1);
    layout->addLayout(commands);
    assignMnemonics(this);
    // Tab reads the window as it stands: the list, then the buttons below it from the left.
    chainTabOrder({lbOrvos_, btnNew_, btnEdit_, btnDelete_, btnAllocate_, btnOK_, btnCancel_});
}

void Torvosvalasztas::begin() {
    load();
    lbOrvos_->setFocus();
}

int Torvosvalasztas::showModal() {
    begin();
    return exec();
}

void Torvosvalasztas::load() {
    const Cursor physicians = data_.physicianList();
    const int current = data_.selection().vizsOrvAz;
    // The title carries the number of physicians through countedCaption, with the singular and
    // plural words.
    setWindowTitle(countedCaption(session_.text(11, "Physician"), physicians.count(),
                                  session_.text(3, "physicians")));
    const QFontMetrics metrics(lbOrvos_->font());
    // Each column text is cut with the list's own font; Below keeps family name and institute
    // under their limit, AtMost lets first name and stamp number reach it.
    auto cut = [&metrics](const QString& text, int limit, WidthLimit rule) {
        return shortenedToWidth(text, metrics, limit, rule);
    };
    // Clearing and refilling fire itemSelectionChanged; loading_ makes lbOrvosSelectionChanged
    // ignore them, so filling never changes the current physician.
    loading_ = true;
    lbOrvos_->clear();
    QTreeWidgetItem* selected = nullptr;
    int number = 0;
    for (const Row& row : physicians) {
        auto* item = new QTreeWidgetItem(lbOrvos_);
        // Line numbers count from 1 in list order; they are not keys.
        item->setText(NumberColumn, QString::number(++number));
        item->setTextAlignment(NumberColumn, Qt::AlignRight | Qt::AlignVCenter);
        item->setText(FamilyColumn,
                      cut(row.text(u"VezetekNev"), kFamilyNameWidth, WidthLimit::Below));
        item->setText(FirstColumn,
                      cut(row.text(u"KeresztNev"), kFirstNameWidth, WidthLimit::AtMost));
        item->setText(StampColumn,
                      cut(row.text(u"Pecsetszam"), kStampNumberWidth, WidthLimit::AtMost));
        item->setText(InstituteColumn,
                      cut(row.text(u"Intezet"), kInstituteWidth, WidthLimit::Below));
        // The two columns cut below their limit show their full text as a tooltip.
        item->setToolTip(FamilyColumn, row.text(u"VezetekNev"));
        item->setToolTip(InstituteColumn, row.text(u"Intezet"));
        // The row key rides in the number column's user data; selectedKey and the double-click
        // read it back from there.
        item->setData(NumberColumn, Qt::UserRole, row.key());
        if (row.key() == current)
            selected = item;
    }
    // With no physician current the first line stands ready, visibly, for OK and Delete: the
    // list's focus would otherwise make it current without showing it.
    if (!selected)
        selected = lbOrvos_->topLevelItem(0);
    // With an empty list neither lookup yields an item, so nothing is made current and the
    // commands go off below.
    if (selected) {
        lbOrvos_->setCurrentItem(selected);
        lbOrvos_->scrollToItem(selected);
    }
    loading_ = false;
    enableCommands(!physicians.isEmpty());
}

void Torvosvalasztas::enableCommands(bool physiciansExist) {
    for (QPushButton* button : {btnAllocate_, btnOK_, btnEdit_, btnDelete_})
        button->setEnabled(physiciansExist);
}

int Torvosvalasztas::selectedKey() const {
    const QTreeWidgetItem* item = lbOrvos_->currentItem();
    // -1 stands for no current line.
    return item ? item->data(NumberColumn, Qt::UserRole).toInt() : -1;
}

void Torvosvalasztas::lbOrvosSelectionChanged() {
    // Reacts only to changes outside load() while a line is current; a cleared selection leaves
    // the physician as it was.
    if (loading_ || !lbOrvos_->currentItem())
        return;
    selectPhysician(data_, selectedKey());
}

void Torvosvalasztas::btnOKClick() {
    // OK chooses the line it stands on, also when that was never clicked.
    if (const int key = selectedKey(); key != -1)
        selectPhysician(data_, key);
    accept();
}

void Torvosvalasztas::lbOrvosDblClick(QTreeWidgetItem* item) {
    if (!item)
        return;
    // The double-clicked line is chosen and the window closes, as OK would on that line.
    selectPhysician(data_, item->data(NumberColumn, Qt::UserRole).toInt());
    accept();
}

void Torvosvalasztas::newPhysician() {
    // The list reloads only when the details were stored and this window is showing; when it is
    // closed, the next begin() loads it anyway.
    if (details_.showModal(Torvosadatok::NewPhysician) == Accepted && isVisible())
        load();
}

void Torvosvalasztas::editPhysician() {
    // Edit works on the shared selection's physician, not on the highlighted line;
    // lbOrvosSelectionChanged normally keeps the two the same.
    if (data_.selection().vizsOrvAz == -1) {
        dialogs().inform(session_.text(170, "No physician is selected."));
        return;
    }
    if (details_.showModal(Torvosadatok::EditPhysician) == Accepted && isVisible())
        load();
}

void Torvosvalasztas::deletePhysician() {
    const int key = selectedKey();
    // A key with no row, such as -1 for no current line, makes Delete return without asking.
    const std::optional<Row> physician = data_.locateKey(u"VizsOrv", key);
    if (!physician)
        return;
    // The question shows the name and stamp number so the user can tell which physician goes.
    const QStringList lines = {
        session_.text(90, "Do you want to delete this physician?"),
        QString(),
        session_.text(76, "Name") + QStringLiteral(": ") + physician->text(u"VezetekNev") +
            QLatin1Char(' ') + physician->text(u"KeresztNev"),
        QString(),
        session_.text(83, "Stamp number") + QStringLiteral(": ") + physician->text(u"Pecsetszam"),
    };
    if (dialogs().message(lines, MessageKind::Question, DialogButton::Yes | DialogButton::No) !=
        DialogResult::Yes)
        return;
    removePhysician(data_, key);
    // After removal the list is rebuilt; if the current physician's key is no longer among the
    // rows, the first line is selected.
    load();
}

void Torvosvalasztas::allocatePatients() {
    if (data_.selection().vizsOrvAz == -1) {
        dialogs().inform(session_.text(170, "No physician is selected."));
        return;
    }
    // The current physician takes over patients; none of them is selected meanwhile.
    selectPatient(data_, -1);
    // An empty callback is skipped; the list is reloaded after it either way.
    if (allocate_)
        allocate_();
    load();
}

} // namespace diurna
