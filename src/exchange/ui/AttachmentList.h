#pragma once

#include <QStringList>
#include <QWidget>

class QListWidget;
class QPushButton;

namespace diurna {

struct Session;

// The attachments of a letter being written: a list of files with Add (a file chosen through
// the open dialog) and Remove (the selected entry; nothing when none is selected).
class AttachmentList : public QWidget {
    Q_OBJECT

  public:
    // `listName` and the button names are the object names the window's design gives them.
    AttachmentList(const Session& session, const QString& listName, const QString& removeName,
                   QWidget* parent = nullptr);

    QStringList files() const;
    void setFiles(const QStringList& files);
    void clear();

    QListWidget* list() const { return list_; }
    QPushButton* addButton() const { return add_; }
    QPushButton* removeButton() const { return remove_; }

  private:
    void addFile();
    void removeSelected();

    const Session& session_;
    QListWidget* list_;
    QPushButton* add_;
    QPushButton* remove_;
};

} // namespace diurna
