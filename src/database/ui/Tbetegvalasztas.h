#pragma once

#include "database/Cursor.h"
#include "database/PatientListQuery.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace diurna {

class TDMVesp;
class TbetegadatForm;
struct Session;

// The patient list: the current physician's patients to select, create, edit and delete
// (mode 1), or the other physicians' patients for the current physician to take over (mode 6).
// A search field finds a patient by the start of the family name or identification number.
class Tbetegvalasztas : public QDialog {
    Q_OBJECT

  public:
    enum Mode { Selection = 1, Transfer = 6 };

    Tbetegvalasztas(Session& session, TDMVesp& dataModule, TbetegadatForm& details,
                    QWidget* parent = nullptr);

    // Loads the list for showing in the mode.
    void begin(int mode);
    // begin() and the modal window.
    int showModal(int mode);
    int mode() const { return mode_; }

    // The commands of mode 1; Delete asks first.
    void newPatient();
    void editPatient();
    void deletePatient();
    // Edit in mode 6: the selected patient and their examinations go to the current physician.
    void takeOverPatient();

    // After a patient was stored: OK, Edit and Delete on, the search shown.
    void enableCommands();

    QTreeWidget* list() const { return lbBeteg_; }

  protected:
    void done(int result) override;

  private:
    void load();
    void showCommands(bool patientsExist);
    void lbBetegSelectionChanged();
    void enableRowCommands(bool rowSelected);
    void lbBetegDblClick(QTreeWidgetItem* item);
    void btnOKClick();
    void txtSearchChange(const QString& text);
    void cbSearchByChange(int index);
    int selectedKey() const;
    void selectRow(int index);

    Session& session_;
    TDMVesp& data_;
    TbetegadatForm& details_;
    int mode_ = Selection;
    PatientOrder order_ = PatientOrder::ByName;
    Cursor patients_; // aqBeteg
    QTreeWidget* lbBeteg_;
    QLabel* lblSearch_;
    QLineEdit* txtSearch_;
    QLabel* lblSearchBy_;
    QComboBox* cbSearchBy_;
    QPushButton* btnOK_;
    QPushButton* btnCancel_;
    QPushButton* btnNew_;
    QPushButton* btnEdit_;
    QPushButton* btnDelete_;
    bool loading_ = false;
};

} // namespace diurna
