#pragma once

#include <QDialog>
#include <functional>

class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace diurna {

class TDMVesp;
class Torvosadatok;
struct Session;

// The physician list: one line per physician (line number, family name, first name, stamp
// number, institute, each cut to its column), the current physician selected. A click makes a
// physician current; New, Edit, Delete and the allocation of other physicians' patients.
class Torvosvalasztas : public QDialog {
    Q_OBJECT

  public:
    // `allocatePatients` opens the patient list in its transfer mode, modally.
    Torvosvalasztas(Session& session, TDMVesp& dataModule, Torvosadatok& details,
                    std::function<void()> allocatePatients, QWidget* parent = nullptr);

    // Loads the list for showing.
    void begin();
    // begin() and the modal window.
    int showModal();

    // The commands, also reached from the main window's menu.
    void newPhysician();
    void editPhysician();
    void deletePhysician();
    void allocatePatients();

    QTreeWidget* list() const { return lbOrvos_; }

    // Column limits in pixels: the family name and the institute stay below theirs, the first
    // name and the stamp number may reach theirs.
    static constexpr int kFamilyNameWidth = 200;
    static constexpr int kFirstNameWidth = 102;
    static constexpr int kStampNumberWidth = 113;
    static constexpr int kInstituteWidth = 290;

  private:
    void load();
    void enableCommands(bool physiciansExist);
    void lbOrvosSelectionChanged();
    void btnOKClick();
    void lbOrvosDblClick(QTreeWidgetItem* item);
    int selectedKey() const;

    Session& session_;
    TDMVesp& data_;
    Torvosadatok& details_;
    std::function<void()> allocate_;
    QTreeWidget* lbOrvos_;
    QPushButton* btnOK_;
    QPushButton* btnCancel_;
    QPushButton* btnNew_;
    QPushButton* btnEdit_;
    QPushButton* btnDelete_;
    QPushButton* btnAllocate_;
    bool loading_ = false;
};

} // namespace diurna
