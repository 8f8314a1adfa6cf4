#include "exchange/ui/AttachmentList.h"

#include "frame/Session.h"
#include "frame/ui/Dialogs.h"

#include <QDir>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace diurna {

AttachmentList::AttachmentList(const Session& session, const QString& listName,
                               const QString& removeName, QWidget* parent)
    : QWidget(parent), session_(session), list_(new QListWidget(this)),
      add_(new QPushButton(session.text(506, "Add"), this)),
      remove_(new QPushButton(session.text(507, "Remove"), this)) {
    list_->setObjectName(listName);
    add_->setObjectName(QStringLiteral("btnAdd"));
    remove_->setObjectName(removeName);
    add_->setAutoDefault(false);
    remove_->setAutoDefault(false);
    list_->setMinimumHeight(64);
    connect(add_, &QPushButton::clicked, this, &AttachmentList::addFile);
    connect(remove_, &QPushButton::clicked, this, &AttachmentList::removeSelected);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(add_);
    buttons->addWidget(remove_);
    buttons->addStretch(1);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(list_, 1);
    layout->addLayout(buttons);
}

QStringList AttachmentList::files() const {
    QStringList files;
    for (int i = 0; i < list_->count(); ++i)
        files << list_->item(i)->text();
    return files;
}

void AttachmentList::setFiles(const QStringList& files) {
    list_->clear();
    list_->addItems(files);
}

void AttachmentList::clear() {
    list_->clear();
}

void AttachmentList::addFile() {
    const QString file = dialogs().openFile(session_.text(506, "Add"), QDir::homePath(), QString());
    if (!file.isEmpty())
        list_->addItem(file);
}

void AttachmentList::removeSelected() {
    const QList<QListWidgetItem*> selected = list_->selectedItems();
    qDeleteAll(selected);
}

} // namespace diurna
