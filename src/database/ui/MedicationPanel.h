#pragma once

#include "database/records/MedicationItem.h"

#include <QWidget>
#include <functional>
#include <vector>

class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace diurna {

class TDMVesp;
class Tujgymodos;
class Tujgyogyszer;
struct Session;

// The medication list of the patient window: one line per dosage row by drug name, then
// "< New medication >". Add (or the last line) opens the new-medication window, Edit or a
// double click on another line the edit window.
class MedicationPanel : public QWidget {
    Q_OBJECT

  public:
    // `storedPatient` stores a new patient first when needed and returns the patient's key.
    MedicationPanel(Session& session, TDMVesp& dataModule, std::function<int()> storedPatient,
                    QWidget* parent = nullptr);
    ~MedicationPanel() override;

    // Shows the patient's medication (-1: a patient not stored yet).
    void load(int betegAz);
    void setCommandsEnabled(bool enabled);

    QTreeWidget* list() const { return lbGyogyszer_; }
    Tujgyogyszer& newMedicationWindow() const { return *newWindow_; }
    Tujgymodos& editMedicationWindow() const { return *editWindow_; }

  private:
    void btnAddClick();
    void btnEditClick();
    void openItem(int index);
    void refill();

    Session& session_;
    TDMVesp& data_;
    std::function<int()> storedPatient_;
    int betegAz_ = -1;
    std::vector<MedicationItem> items_;
    QTreeWidget* lbGyogyszer_;
    QPushButton* btnAdd_;
    QPushButton* btnEdit_;
    Tujgyogyszer* newWindow_;
    Tujgymodos* editWindow_;
};

} // namespace diurna
